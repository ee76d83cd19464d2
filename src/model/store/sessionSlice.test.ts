import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Command } from '../session';
import { part, resetStore } from '../testing/storeFixtures';
import { installSketchHooks, installToastTimer, useStore } from './index';

const st = () => useStore.getState();
let removeTimer: () => void = () => {};

beforeEach(() => {
  resetStore();
  vi.useFakeTimers();
  removeTimer = installToastTimer(useStore);
});
afterEach(() => {
  removeTimer();
  vi.useRealTimers();
  installSketchHooks({});
});

describe('messages', () => {
  it('clears a message 4 s after it was shown', () => {
    st().toast('Saved');
    vi.advanceTimersByTime(3999);
    expect(st().message).toEqual({ text: 'Saved', level: 'info' });
    vi.advanceTimersByTime(1);
    expect(st().message).toBeNull();
  });

  it('clears a text shown again 3 s later 1 s after the second showing, whatever its level', () => {
    st().toast('Saved');
    vi.advanceTimersByTime(3000);
    st().toast('Saved', 'error');
    expect(st().message).toEqual({ text: 'Saved', level: 'error' });
    vi.advanceTimersByTime(1000); // the first timer finds the same text: it clears it
    expect(st().message).toBeNull();
  });

  it('is not cleared by the timer of a message it replaced', () => {
    st().toast('First');
    vi.advanceTimersByTime(2000);
    st().toast('Second');
    vi.advanceTimersByTime(2000);
    expect(st().message).toEqual({ text: 'Second', level: 'info' });
    vi.advanceTimersByTime(2000);
    expect(st().message).toBeNull();
  });

  it('starts a timer for every showing, even when the text comes back in between', () => {
    st().toast('A');
    vi.advanceTimersByTime(1000);
    st().toast('B');
    vi.advanceTimersByTime(1000);
    st().toast('A'); // the timer of the first A is still running and finds A again
    vi.advanceTimersByTime(2000);
    expect(st().message).toBeNull();
  });

  it('leaves a message alone when no timer subscriber is installed, and one set directly in any case', () => {
    removeTimer();
    st().toast('Stays');
    vi.advanceTimersByTime(10_000);
    expect(st().message).toEqual({ text: 'Stays', level: 'info' });
    removeTimer = installToastTimer(useStore);
    useStore.setState({ message: { text: 'Prompt', level: 'info' } });
    vi.advanceTimersByTime(10_000);
    expect(st().message).toEqual({ text: 'Prompt', level: 'info' });
  });
});

describe('requests to the 3D view', () => {
  it('numbers each request, so the same view asked twice is two requests', () => {
    st().requestView('fit');
    const first = st().viewRequest;
    st().requestView('fit');
    expect(first).toEqual({ name: 'fit', n: 1 });
    expect(st().viewRequest).toEqual({ name: 'fit', n: 2 });
  });
});

describe('environments and the measurement', () => {
  it('leaves an environment chosen twice, and keeps a command only for model and sheet', () => {
    const cmd: Command = { kind: 'fillet', draft: part(1), pick: 'edge' };
    let finished = 0;
    installSketchHooks({ finish: () => finished++ });
    st().setEnv('render');
    st().setEnv('render');
    expect(st().env).toBe('model');
    useStore.setState({ command: cmd, showFlat: true });
    st().setEnv('sheet');
    expect([st().env, st().command, st().showFlat]).toEqual(['sheet', cmd, true]);
    st().setEnv('sheet');
    expect([st().env, st().command, st().showFlat]).toEqual(['model', cmd, false]);
    useStore.setState({ mode: 'sketch', measure: { pts: [] }, selection: [{ kind: 'edge' }] });
    st().setEnv('drawing');
    expect([st().env, st().command, st().measure, st().selection, finished]).toEqual(['drawing', null, null, [], 1]);
  });

  it('measures two points at a time; a third starts over', () => {
    useStore.setState({ command: { kind: 'fillet', draft: part(1), pick: 'edge' } });
    st().startMeasure();
    expect([st().command, st().measure]).toEqual([null, { pts: [] }]);
    st().addMeasurePoint([0, 0, 0], 'a');
    st().addMeasurePoint([1, 0, 0], 'b', [0, 0, 1]);
    expect(st().measure!.pts).toHaveLength(2);
    st().addMeasurePoint([2, 0, 0], 'c');
    expect(st().measure).toEqual({ pts: [{ p: [2, 0, 0], label: 'c' }] });
  });

  it('toggles the sketch measure tool in sketch mode', () => {
    useStore.setState({ mode: 'sketch', sketchTool: 'line' });
    st().startMeasure();
    expect([st().sketchTool, st().measure]).toEqual(['measure', null]);
    st().startMeasure();
    expect(st().sketchTool).toBe('select');
  });
});
