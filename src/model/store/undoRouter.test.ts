import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { Command } from '../session';
import { emptySketch, type SketchData } from '../types';
import { part, pointCount, resetStore, sketch3d } from '../testing/storeFixtures';
import {
  activeHistory,
  activeUndoTarget,
  draftUndoTarget,
  installSketchHooks,
  registerUndoTarget,
  sketchUndoTarget,
  undoTargetNames,
  useStore,
  watchHistories,
  type StoreState,
} from './index';

const st = () => useStore.getState();
const ids = () => st().features.map((f) => f.id);
let removers: (() => void)[] = [];

beforeEach(() => {
  resetStore();
  removers = [registerUndoTarget(sketchUndoTarget(useStore)), registerUndoTarget(draftUndoTarget(useStore))];
  st().commit([part(1)]);
  st().commit([part(1), part(2)]);
  st().undo(); // one step each way on the part's history
});
afterEach(() => {
  for (const remove of removers) remove();
  installSketchHooks({});
});

/** A sketch that differs from the empty one by the x of its origin point. */
const sketchAt = (x: number): SketchData => ({ ...emptySketch(), points: [{ id: 'o', x, y: 0, fixed: true }] });
const originX = () => st().sketch?.points[0].x;

describe('undo and redo go to the first active editor, else to the part', () => {
  it.each<[string, Partial<StoreState>]>([
    ['an extrude command', { command: { kind: 'extrude', draft: part(9), pick: 'region' } }],
    [
      'a 3D-sketch command with no draft history',
      { command: { kind: 'sketch3d', draft: sketch3d(2), pick: 'point3d' } },
    ],
    ['sketch mode with no sketch history', { mode: 'sketch', sketch: sketchAt(0) }],
  ])('%s: nothing happens, the part keeps its history', (_, state) => {
    useStore.setState(state);
    const before = st();
    st().undo();
    st().redo();
    expect(st()).toBe(before);
    expect([before.past.length, before.future.length]).toEqual([1, 1]);
  });

  it('with no editor active, steps the part, clears the selection and returns the marker to the end', () => {
    useStore.setState({ marker: 1, selection: [{ kind: 'face', body: 0 }], dirty: false });
    st().redo();
    expect([ids(), st().marker, st().selection, st().dirty]).toEqual([['f1', 'f2'], null, [], true]);
    useStore.setState({ marker: 0 });
    st().undo();
    expect([ids(), st().marker]).toEqual([['f1'], null]);
  });

  it('steps a 3D-sketch draft and leaves the part history alone', () => {
    const cmd: Command = {
      kind: 'sketch3d',
      draft: sketch3d(3),
      pick: 'edit3d',
      sel: 2,
      hist: [sketch3d(1), sketch3d(2)],
      fut: [],
    };
    useStore.setState({ command: cmd });
    st().undo();
    expect(pointCount(st().command!.draft)).toBe(2);
    expect(st().command!.sel).toBeUndefined(); // point 2 is gone
    useStore.setState({ command: { ...st().command!, sel: 1 } });
    st().redo();
    expect([pointCount(st().command!.draft), st().command!.sel]).toEqual([3, 1]);
    st().redo(); // nothing left to redo
    expect(pointCount(st().command!.draft)).toBe(3);
    expect([ids(), st().past.length, st().future.length]).toEqual([['f1'], 1, 1]);
  });

  it('hands undo and redo to the sketcher in sketch mode, before a running 3D sketch', () => {
    const calls: string[] = [];
    installSketchHooks({ undo: () => calls.push('undo'), redo: () => calls.push('redo') });
    useStore.setState({
      mode: 'sketch',
      command: { kind: 'sketch3d', draft: sketch3d(2), pick: 'edit3d', hist: [sketch3d(1)] },
    });
    st().undo();
    st().redo();
    expect(calls).toEqual(['undo', 'redo']);
    expect([ids(), pointCount(st().command!.draft)]).toEqual([['f1'], 2]);
  });

  it('without the sketcher, steps the open sketch along its own history', () => {
    useStore.setState({ mode: 'sketch', sketch: sketchAt(0) });
    st().storeSketch(sketchAt(1), 3, true);
    st().storeSketch(sketchAt(2), 2, true);
    st().storeSketch(sketchAt(2), 2, true, false); // not recorded
    useStore.setState({ sketchSel: ['o'] });
    st().undo();
    expect([originX(), st().sketchSel, st().skPast.length, st().skFuture.length]).toEqual([1, [], 1, 1]);
    st().undo();
    st().undo();
    expect(originX()).toBe(0);
    st().redo();
    expect(originX()).toBe(1);
    expect(ids()).toEqual(['f1']);
  });
});

describe('registration', () => {
  it('keeps the order of registration; a name registered again keeps its place', () => {
    expect(undoTargetNames()).toEqual(['sketch', 'sketch3dDraft']);
    const taken: string[] = [];
    const off = registerUndoTarget({
      name: 'sketch',
      active: () => true,
      undo: () => taken.push('new sketch'),
      redo: () => {},
      counts: () => ({ past: 1, future: 0 }),
    });
    expect(undoTargetNames()).toEqual(['sketch', 'sketch3dDraft']);
    st().undo();
    expect(taken).toEqual(['new sketch']);
    off();
    expect(undoTargetNames()).toEqual(['sketch3dDraft']);
    expect(activeUndoTarget(st())).toBeNull();
  });
});

describe('the step counts', () => {
  it.each([
    ['the part', {}, [2, 1]],
    ['the open sketch', { mode: 'sketch' as const, skPast: [], skFuture: [] }, [0, 0]],
    [
      'a 3D-sketch command',
      { command: { kind: 'sketch3d' as const, draft: sketch3d(2), pick: 'edit3d' as const, hist: [sketch3d(1)] } },
      [1, 0],
    ],
  ])('count the undo and redo steps of %s', (_, state, counts) => {
    useStore.setState({ past: [[], []], future: [[]], ...state });
    const h = activeHistory(st());
    expect([h.past, h.future]).toEqual(counts);
  });

  it('tells its watchers when a target’s own steps change, and when targets come and go', () => {
    let steps = 0;
    const listeners = new Set<() => void>();
    const seen: number[] = [];
    const stop = watchHistories(() => seen.push(activeHistory(st()).past));
    const off = registerUndoTarget({
      name: 'own',
      active: () => true,
      undo: () => {},
      redo: () => {},
      counts: () => ({ past: steps, future: 0 }),
      watch: (changed) => {
        listeners.add(changed);
        return () => listeners.delete(changed);
      },
    });
    // the sketch target comes first and is not active here: the new one answers
    steps = 4;
    listeners.forEach((f) => f());
    off();
    // once it is gone the part's history (one step back) is the active one again
    expect([seen, listeners.size]).toEqual([[0, 4, 1], 0]);
    stop();
  });
});
