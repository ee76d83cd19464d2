import { describe, expect, it } from 'vitest';
import type { SketchData, SkSpline, V2 } from '../../model/types';
import { handleEnd, splineDerivatives } from '../../model/curves/spline';
import { HANDLE_GRAB } from './handleDrag';
import { stepOpenSketch } from './session';
import { drive } from '../testing/toolDriver';

const FIT: V2[] = [
  [0, 0],
  [10, 5],
  [20, 0],
  [30, 5],
];

/** A spline through `fit` (closed when `closed`), selected with Select. */
function withSpline(fit: readonly V2[] = FIT, closed = false) {
  const d = drive('select');
  const points = fit.map((p, i) => ({ id: `f${i}`, x: p[0], y: p[1] }));
  const pts = points.map((p) => p.id);
  const s: SketchData = {
    ...d.sketch(),
    points: [...d.sketch().points, ...points],
    entities: [{ id: 'sp', kind: 'spline', pts: closed ? [...pts, pts[0]] : pts }],
  };
  expect(d.core.commit(s)).toBe(true);
  d.core.setSelection(['sp']);
  const spline = () => d.sketch().entities.find((e): e is SkSpline => e.id === 'sp')!;
  /** where handle i ends (its mirror when `mirror`) */
  const end = (i: number, mirror = false): V2 => {
    const at = spline().pts.map((id) => d.at(id));
    const e = handleEnd(at, splineDerivatives(at, spline().tangents ?? []), i);
    return mirror ? [2 * at[i][0] - e[0], 2 * at[i][1] - e[1]] : e;
  };
  /** a press at `from`, moves through `to`, the release at the last */
  const drag = (from: V2, ...to: V2[]) => {
    const took = d.core.down(from, false);
    to.forEach((p) => d.core.move(p));
    d.core.up(to[to.length - 1], false);
    return took;
  };
  return { d, spline, end, drag };
}

describe('spline tangent handles with Select', () => {
  it.each([
    ['handle end', false, [14, 9] as V2, [14, 9] as V2],
    ['mirror end', true, [14, 9] as V2, [6, 1] as V2],
  ])('dragging the %s sets the tangent so that the handle ends at the pointer', (_, mirror, to, shownEnd) => {
    const { d, spline, end, drag } = withSpline();
    const grab = end(1, mirror);
    expect(drag([grab[0] + 0.5, grab[1] + 0.4], [12, 7], to)).toBe(true);
    expect(spline().tangents?.map((t) => t !== null)).toEqual([false, true, false, false]);
    const now = end(1);
    expect(now[0]).toBeCloseTo(shownEnd[0], 9);
    expect(now[1]).toBeCloseTo(shownEnd[1], 9);
    // the fit points stay where they were, and the selection too
    expect(
      d
        .sketch()
        .points.filter((p) => p.id.startsWith('f'))
        .map((p) => [p.x, p.y]),
    ).toEqual(FIT);
    expect(d.core.selection).toEqual(['sp']);
  });

  it('a whole drag is one undo step', () => {
    const { d, spline, end, drag } = withSpline();
    drag(end(2), [22, 3], [24, 4], [26, 6]);
    expect(spline().tangents?.[2]).toBeTruthy();
    stepOpenSketch(true);
    expect(spline().tangents).toBeUndefined();
    expect(d.of('spline')).toHaveLength(1);
  });

  it('a double click on a handle end frees that fit point, and the tangents go with the last one', () => {
    const { d, spline, end, drag } = withSpline();
    drag(end(1), [13, 9]);
    drag(end(3), [36, 5]);
    expect(spline().tangents?.filter(Boolean)).toHaveLength(2);
    d.core.doubleClick(end(1, true));
    expect(spline().tangents?.map((t) => t !== null)).toEqual([false, false, false, true]);
    d.core.doubleClick(end(3));
    expect(spline().tangents).toBeUndefined();
    expect(d.core.selection).toEqual(['sp']);
  });

  it('the first and last handle of a closed spline change together', () => {
    const square: V2[] = [
      [0, 0],
      [20, 0],
      [20, 20],
      [0, 20],
    ];
    const { spline, end, drag } = withSpline(square, true);
    drag(end(0), [3, -6]);
    const t = spline().tangents!;
    expect(t).toHaveLength(5);
    expect(t[0]).toEqual(t[4]);
    expect(t.slice(1, 4)).toEqual([null, null, null]);
  });

  it.each([
    ['the spline is not selected', [] as string[], [0, 0.3] as V2],
    ['the press is beyond the grab distance', ['sp'], [0, HANDLE_GRAB + 0.2] as V2],
  ])('no handle is taken when %s', (_, sel, off) => {
    const { d, spline, end, drag } = withSpline();
    d.core.setSelection(sel);
    const e = end(1);
    drag([e[0] + off[0], e[1] + off[1]], [e[0] + 3, e[1] + 3]);
    expect(spline().tangents).toBeUndefined();
  });

  it('a pointer on the fit point changes nothing', () => {
    const { spline, end, drag } = withSpline();
    drag(end(1), [10, 5]);
    expect(spline().tangents).toBeUndefined();
  });
});
