// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Command } from '../model/session';
import { useStore } from '../model/store';
import { resetStore } from '../model/testing/storeFixtures';
import { mount, type Mounted } from './testing/browserKit';
import { judgeError, ViewGuard } from './ViewGuard';

describe('judging view errors', () => {
  it.each([
    ['a first error remounts', [], 0, 'remount'],
    ['a second within 5 s also cancels the command', [0], 4000, 'cancelAndRemount'],
    ['a second after 5 s only remounts', [0], 6000, 'remount'],
    ['a third within 10 s stops', [0, 6000], 9000, 'stop'],
    ['three spread over more than 10 s do not stop', [0, 6000], 11500, 'remount'],
  ] as const)('%s', (_name, earlier, now, verdict) => {
    expect(judgeError([...earlier], now)).toBe(verdict);
  });
});

describe('the view guard', () => {
  let view: Mounted | null = null;
  let mounts = 0;
  let throwing = true;

  /** A view that counts its mounts and fails while `throwing` is on. */
  function Flaky() {
    mounts++;
    if (throwing) throw new Error('lost the drawing context');
    return <div className="flaky">drawn</div>;
  }

  beforeEach(() => {
    resetStore();
    mounts = 0;
    throwing = true;
    vi.spyOn(console, 'error').mockImplementation(() => {});
  });
  afterEach(() => {
    view?.unmount();
    view = null;
    vi.restoreAllMocks();
  });

  it('stops remounting a view that fails every time, says so, and keeps the document', () => {
    useStore.setState({ features: [{ id: 'f1', type: 'sketch', name: 'Sketch1' } as never] });
    view = mount(
      <ViewGuard>
        <Flaky />
      </ViewGuard>,
    );
    const card = view.el.querySelector('.viewguard-stopped');
    expect(card?.textContent).toContain('The 3D view stopped after repeated errors');
    expect(card?.textContent).toContain('lost the drawing context');
    // the first render and two remounts (React may try each render again before the guard hears of it)
    expect(mounts).toBeLessThan(10);
    expect(useStore.getState().features).toHaveLength(1);
    expect(useStore.getState().message?.level).toBe('error');

    throwing = false;
    act(() => view!.el.querySelector('button')!.click());
    expect(view.el.querySelector('.flaky')?.textContent).toBe('drawn');
  });

  it('remounts after one error and keeps a running command', () => {
    const command = { kind: 'extrude', draft: { type: 'extrude' } } as unknown as Command;
    useStore.setState({ command });
    // fails until the guard has reported the error, however often React retries it
    function FailsOnce() {
      if (!useStore.getState().message) throw new Error('one bad frame');
      return <div className="ok">drawn</div>;
    }
    view = mount(
      <ViewGuard>
        <FailsOnce />
      </ViewGuard>,
    );
    expect(view.el.querySelector('.ok')?.textContent).toBe('drawn');
    expect(useStore.getState().command).toBe(command);
    expect(useStore.getState().message?.text).toBe('The 3D view hit an error and was reloaded (one bad frame)');
  });
});
