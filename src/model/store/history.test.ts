import { describe, expect, it } from 'vitest';
import type { Command } from '../session';
import { recordDraft, stepDraft } from './draftHistory';
import { DRAFT_HISTORY_LIMIT, record, stepBack, stepForward, type History } from './history';
import { part, pointCount, sketch3d } from '../testing/storeFixtures';

/** The history after recording the states 0 .. n-1 one after another, and the present n. */
function recorded(n: number, limit: number): [History<number>, number] {
  let h: History<number> = { past: [], future: [] };
  for (let i = 0; i < n; i++) h = record(h, i, limit);
  return [h, n];
}

describe('History', () => {
  it.each([
    [1, 100, [0]],
    [100, 100, Array.from({ length: 100 }, (_, i) => i)],
    [101, 100, Array.from({ length: 100 }, (_, i) => i + 1)], // the oldest falls out first
    [5, 1, [4]],
    [3, 200, [0, 1, 2]],
  ])('recording %i states with limit %i keeps %j', (n, limit, past) => {
    expect(recorded(n, limit)[0].past).toEqual(past);
  });

  it('steps back and forward through every state, then has no step left', () => {
    let [h, present] = recorded(3, 100);
    const seen = [present];
    for (let step = stepBack(h, present); step; step = stepBack(h, present)) {
      ({ history: h, present } = step);
      seen.push(present);
    }
    expect(seen).toEqual([3, 2, 1, 0]);
    expect(h).toEqual({ past: [], future: [1, 2, 3] });
    for (let step = stepForward(h, present); step; step = stepForward(h, present)) ({ history: h, present } = step);
    expect([h, present]).toEqual([{ past: [0, 1, 2], future: [] }, 3]);
  });

  it('empties the redo list when a change is recorded after an undo', () => {
    const [h, present] = recorded(2, 100);
    const back = stepBack(h, present)!;
    expect(back.history.future).toEqual([2]);
    expect(record(back.history, back.present, 100)).toEqual({ past: [0, 1], future: [] });
  });
});

describe('3D-sketch draft history', () => {
  const cmd = (draft: Command['draft'], extra: Partial<Command> = {}): Command => ({
    kind: 'sketch3d',
    draft,
    pick: 'edit3d',
    ...extra,
  });

  it('keeps the last 200 drafts and empties the redo list', () => {
    let c = cmd(sketch3d(0), { fut: [sketch3d(9)] });
    for (let i = 1; i <= 201; i++) c = recordDraft(c, sketch3d(i));
    expect(c.hist).toHaveLength(DRAFT_HISTORY_LIMIT);
    expect(pointCount(c.hist![0])).toBe(1); // the draft of 0 points is gone
    expect([pointCount(c.draft), c.fut]).toEqual([201, []]);
  });

  it.each([
    ['keeps a point the restored draft has', 1, 2, 1],
    ['drops a point the restored draft lacks', 2, 2, undefined],
    ['drops a negative index', -1, 2, undefined],
  ])('%s', (_, sel, restoredPoints, want) => {
    const c = cmd(sketch3d(3), { sel, hist: [sketch3d(restoredPoints)] });
    const back = stepDraft(c, true)!;
    expect(pointCount(back.draft)).toBe(restoredPoints);
    expect(back.sel).toBe(want);
    expect(back.fut!.map(pointCount)).toEqual([3]);
  });

  it('has no step without a history, and none back to a feature of another kind', () => {
    expect(stepDraft(cmd(sketch3d(2)), true)).toBeNull();
    expect(stepDraft(cmd(sketch3d(2)), false)).toBeNull();
    // a restored record that is no 3D sketch has no points to keep a selection on
    expect(stepDraft(cmd(sketch3d(2), { sel: 0, hist: [part(1)] }), true)!.sel).toBeUndefined();
  });
});
