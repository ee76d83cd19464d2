import { describe, expect, it } from 'vitest';
import { circle, line, sk } from '../fixtures';
import { constraintPick, curveOp, deleteSelection } from './pickTools';
import type { SketchTool } from '../../model/session';

/** Two lines crossing at (10, 0), a free point and a circle. */
const base = () =>
  sk({ a: [0, 0], b: [20, 0], c: [10, -10], d: [10, 10], e: [30, 5], m: [40, 0] }, [
    line('l1', 'a', 'b'),
    line('l2', 'c', 'd'),
    circle('c1', 'm', 5),
  ]);

describe('pick tools', () => {
  it.each([
    ['horizontal', ['l1'], 'horizontal', ['l1']],
    ['vertical', ['e', 'a'], 'vertical', ['e', 'a']],
    ['coincident', ['e', 'l1'], 'pointOnLine', ['e', 'l1']],
    ['coincident', ['e', 'c1'], 'pointOnCircle', ['e', 'c1']],
    ['perpendicular', ['l1', 'l2'], 'perpendicular', ['l1', 'l2']],
    ['tangent', ['c1', 'l1'], 'tangent', ['l1', 'c1']],
  ] as [SketchTool, string[], string, string[]][])('%s on %j adds %s', (tool, picks, kind, refs) => {
    let r = constraintPick(tool, base(), picks.slice(0, 1));
    if (picks.length > 1) {
      expect(r).toEqual({ more: true });
      r = constraintPick(tool, base(), picks);
    }
    expect('sketch' in r && r.sketch.constraints.map((c) => [c.kind, c.refs])).toEqual([[kind, refs]]);
  });

  it('starts over on a pair that makes nothing', () => {
    expect(constraintPick('parallel', base(), ['l1', 'c1'])).toEqual({ restart: true });
    expect(constraintPick('fix', base(), ['l1'])).toEqual({ restart: true });
  });

  it('merges the first picked point into the second', () => {
    const r = constraintPick('coincident', base(), ['e', 'b']);
    expect('sketch' in r && r.sketch.points.some((p) => p.id === 'e')).toBe(false);
  });

  it('trims a line back to the crossing and says when there is nothing to trim', () => {
    const r = curveOp('trim', base(), 'l1', [15, 0]);
    expect('sketch' in r && r.sketch.entities.filter((e) => e.kind === 'line')).toHaveLength(2);
    expect(curveOp('trim', base(), 'c1', [45, 0])).toEqual({ sketch: expect.anything() });
    expect(curveOp('extend', base(), 'l2', [10, 0])).toEqual({ error: 'Nothing to extend to' });
  });

  it('deletes the selection and the points it leaves alone', () => {
    const s = deleteSelection(base(), ['l2'])!;
    expect(s.entities.map((e) => e.id)).toEqual(['l1', 'c1']);
    expect(s.points.some((p) => p.id === 'c' || p.id === 'd')).toBe(false);
    expect(deleteSelection(base(), [])).toBeNull();
  });
});
