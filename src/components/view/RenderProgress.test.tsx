// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mount, unmountAll } from '../testing/dom';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { installStudioProgress, RenderProgress } from './RenderProgress';

const text = (host: HTMLElement) => host.querySelector('.vp-render')?.textContent ?? null;

beforeEach(() => {
  resetStore();
  vi.useFakeTimers();
});
afterEach(() => {
  unmountAll();
  installStudioProgress(null);
  vi.useRealTimers();
});

describe('render progress', () => {
  const enterStudio = (raytrace: boolean) =>
    act(() => useStore.setState({ env: 'render', render: { ...useStore.getState().render, raytrace } }));

  it('shows nothing outside the studio and "Realtime preview" without ray tracing', () => {
    const host = mount(<RenderProgress />);
    expect(text(host)).toBeNull();
    enterStudio(false);
    expect(text(host)).toBe('Realtime preview');
  });

  it('says that ray tracing is missing instead of showing a bar that never moves', () => {
    const host = mount(<RenderProgress />);
    enterStudio(true);
    expect(text(host)).toBe('Ray tracing is not part of this build yet');
    expect(host.querySelector('.vp-render-bar')).toBeNull();
  });

  it('follows the samples of an installed tracer to "Render complete"', () => {
    let samples = 3;
    installStudioProgress(() => ({ samples, max: 12 }));
    const host = mount(<RenderProgress />);
    enterStudio(true);
    expect(text(host)).toBe('Ray tracing…3 / 12');
    samples = 12;
    act(() => void vi.advanceTimersByTime(250));
    expect(text(host)).toBe('Render complete12 / 12');
  });
});
