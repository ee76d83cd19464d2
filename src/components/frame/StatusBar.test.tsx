// The status bar reads the store: the message or the hint, the snap strip in a sketch (its
// switches through the registry), the feature count, the rebuild's health, the graphics back end
// and the unit, which opens the document settings.
// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../../model/store';
import { part, resetStore } from '../../model/testing/storeFixtures';
import type { RebuildResult } from '../../model/report';
import { click, mount, settle, unmountAll } from '../../widgets/testing/dom';
import { NAVIGATION_HINT, StatusBar, healthText } from './StatusBar';

const st = () => useStore.getState();
let host: HTMLElement;
const text = (selector: string) => host.querySelector(selector)?.textContent ?? null;
const result = (...ok: boolean[]) =>
  ({ features: ok.map((o, i) => ({ id: `f${i}`, ok: o })), bodies: [] }) as unknown as RebuildResult;

beforeEach(() => {
  resetStore();
  host = mount(<StatusBar />);
});
afterEach(() => unmountAll());

describe('StatusBar', () => {
  it('shows the message, at its level, or else the hint', () => {
    expect(text('.hint')).toBe(NAVIGATION_HINT);
    settle(() => st().toast('Save failed: disk full', 'error'));
    expect(host.querySelector('.message.error')?.textContent).toBe('Save failed: disk full');
    expect(text('.hint')).toBeNull();
    settle(() => st().toast('Saved'));
    expect(host.querySelector('.message.info')?.textContent).toBe('Saved');
  });

  it('counts the features and the failures of the last rebuild', () => {
    expect(text('.health')).toBe('healthy');
    settle(() => useStore.setState({ features: [part(1), part(2), part(3)], result: result(true, true, true) }));
    expect(host.textContent).toContain('Features 3');
    expect([text('.health'), host.querySelector('.health')!.classList.contains('ok')]).toEqual(['healthy', true]);
    settle(() => useStore.setState({ result: result(true, false, true) }));
    expect([text('.health'), host.querySelector('.health')!.classList.contains('bad')]).toEqual(['1 error', true]);
    expect(healthText(3)).toBe('3 errors');
  });

  it('shows the graphics back end up to its first " · ", once the view has one', () => {
    expect(host.textContent).not.toContain('Graphics');
    settle(() => useStore.setState({ rendererInfo: 'WebGL2 · SwiftShader · ANGLE' }));
    expect(host.querySelector('[title="Graphics backend"]')!.textContent).toBe('Graphics WebGL2');
  });

  it('shows the unit, which opens the document settings', () => {
    const units = host.querySelector<HTMLButtonElement>('.units')!;
    expect([units.textContent, units.title]).toEqual(['Units mm', 'Document Settings - click to change']);
    settle(() => useStore.setState({ units: 'in' }));
    expect(units.textContent).toBe('Units in');
    click(units);
    expect(st().dialog).toBe('docSettings');
  });

  it('shows the snap strip in a sketch only, each button switching its flag', () => {
    expect(host.querySelector('.snaps')).toBeNull();
    settle(() => useStore.setState({ mode: 'sketch' }));
    const buttons = [...host.querySelectorAll<HTMLButtonElement>('.snaps button')];
    expect(buttons.map((b) => `${b.textContent}${b.classList.contains('on') ? '*' : ''}`)).toEqual([
      'Ortho',
      'Grid',
      'End*',
      'Mid*',
      'Int*',
      'Quad*',
      'Align*',
    ]);
    expect(buttons[0].title).toBe('Lines and moves only horizontal / vertical (F8)');
    click(buttons[0]);
    click(buttons[3]);
    expect(st().options.snap).toMatchObject({ ortho: true, mid: false, endpoint: true });
    expect(buttons[0].classList.contains('on')).toBe(true);
    // a click says nothing: only the keys name what they switched
    expect(st().message).toBeNull();
  });
});
