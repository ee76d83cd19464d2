// The banner's texts in each phase, its buttons, and the check 4 s after mounting.
// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const calls = vi.hoisted(() => ({
  check: vi.fn<(manual?: boolean) => Promise<void>>(async () => {}),
  install: vi.fn(async () => {}),
}));
vi.mock('./update', () => ({ checkForUpdates: calls.check, installUpdate: calls.install }));

import { INITIAL_UPDATE, useUpdate, type UpdateState } from './store';
import { UpdateBanner } from './UpdateBanner';

let host: HTMLDivElement;
let root: Root;

function show(state: Partial<UpdateState>): void {
  act(() => useUpdate.setState({ ...INITIAL_UPDATE, ...state }));
}
function text(selector: string): string {
  return host.querySelector(selector)?.textContent ?? '';
}
function button(label: string): HTMLButtonElement {
  const found = [...host.querySelectorAll('button')].find((b) => b.textContent === label || b.title === label);
  if (!found) throw new Error(`no button ${label}`);
  return found;
}

beforeEach(() => {
  vi.useFakeTimers();
  useUpdate.setState({ ...INITIAL_UPDATE });
  calls.check.mockClear();
  calls.install.mockClear();
  host = document.createElement('div');
  document.body.appendChild(host);
  root = createRoot(host);
  act(() => root.render(<UpdateBanner />));
});
afterEach(() => {
  act(() => root.unmount());
  host.remove();
  vi.useRealTimers();
});

describe('UpdateBanner', () => {
  it('checks quietly 4 s after mounting and shows nothing while hidden', () => {
    expect(host.innerHTML).toBe('');
    act(() => vi.advanceTimersByTime(3999));
    expect(calls.check).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(calls.check).toHaveBeenCalledWith(false);
  });

  it('shows a found update with and without notes; "Later" hides it', () => {
    show({ phase: 'available', current: '1.0.5', version: '1.0.6' });
    expect(text('.update-title')).toBe('Plovex 1.0.6 is available');
    expect(text('.update-line')).toBe('You have 1.0.5. Plovex downloads the update and restarts.');
    show({ phase: 'available', current: '1.0.5', version: '1.0.6', notes: 'One\nTwo' });
    expect(text('.update-line')).toBe('You have 1.0.5.');
    expect(text('.update-notes')).toBe('One\nTwo');
    act(() => button('Update now').click());
    expect(calls.install).toHaveBeenCalledWith();
    act(() => button('Later').click());
    expect(useUpdate.getState().phase).toBe('hidden');
  });

  it('writes the progress line and bar', () => {
    show({ phase: 'downloading', version: '1.0.6', got: 1_234_567, total: 20_000_000 });
    expect(text('.update-line')).toBe('Downloading 1.2 / 20 MB');
    expect((host.querySelector('.update-fill') as HTMLElement).style.width).toBe(`${(1_234_567 / 20_000_000) * 100}%`);
    expect(host.querySelector('.update-close')).toBeNull();
    show({ phase: 'downloading', version: '1.0.6', got: 5, total: null });
    expect(text('.update-line')).toBe('Downloading…');
    expect(host.querySelector('.update-fill.indeterminate')).not.toBeNull();
    show({ phase: 'installing', version: '1.0.6', got: 5, total: null });
    expect(text('.update-line')).toBe('Installing… Plovex restarts in a moment');
    expect((host.querySelector('.update-fill') as HTMLElement).style.width).toBe('100%');
  });

  it('after a failure offers "Close" and "Try again", which checks before installing', async () => {
    show({ phase: 'error', version: '1.0.6', error: 'download interrupted' });
    expect(text('.update-title')).toBe('Update failed');
    expect(text('.update-error')).toBe('download interrupted');
    calls.check.mockImplementation(async () => {
      useUpdate.setState({ phase: 'available' });
    });
    await act(async () => button('Try again').click());
    expect(calls.check).toHaveBeenCalledWith(true);
    expect(calls.install).toHaveBeenCalledTimes(1);
    expect(calls.check.mock.invocationCallOrder[0]).toBeLessThan(calls.install.mock.invocationCallOrder[0]);
    show({ phase: 'error', error: 'x' });
    act(() => button('Close').click());
    expect(useUpdate.getState().phase).toBe('hidden');
  });
});
