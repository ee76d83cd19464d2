import { describe, expect, it } from 'vitest';
import type { SketchTool } from '../../../model/session';
import type { SketchData, V2 } from '../../../model/types';
import { drive } from '../../testing/toolDriver';

/** A sketch without its ids: point positions, entity kinds with their radii, constraint kinds. */
function shape(s: SketchData) {
  return {
    points: s.points.map((p) => [p.x, p.y]).sort((a, b) => a[0] - b[0] || a[1] - b[1]),
    entities: s.entities.map((e) => [e.kind, e.kind === 'circle' ? e.r : null]),
    constraints: s.constraints.map((c) => c.kind),
  };
}

describe('press-drag-release of the rectangle and the circle', () => {
  it.each<[SketchTool, V2, V2]>([
    ['rect', [10, 5], [40, 25]],
    ['rect', [40, 25], [10, 5]],
    ['circle', [10, 5], [17, 9]],
  ])('%s dragged from %j to %j equals the two clicks', (tool, a, b) => {
    const clicked = drive(tool);
    clicked.click(a, b);
    const byClicks = shape(clicked.sketch());
    const dragged = drive(tool);
    dragged.drag(a, b);
    expect(byClicks.entities.length).toBeGreaterThan(0);
    expect(shape(dragged.sketch())).toEqual(byClicks);
    expect(dragged.core.clicks).toHaveLength(0);
  });

  it('snaps both ends and reuses the points there', () => {
    const d = drive('rect');
    d.click([0, 0], [30, 20]);
    const corners = d.sketch().points.map((p) => p.id);
    d.use('circle');
    d.drag([30.3, 19.8], [0.2, 0.3]);
    const [circle] = d.of('circle');
    expect(corners).toContain(circle.c);
    expect(circle.r).toBeCloseTo(Math.hypot(30, 20), 9);
    d.use('rect');
    d.drag([30.2, 20.1], [50, 40]);
    const points = d.sketch().points;
    expect(points).toHaveLength(4 + 3);
    expect(d.of('line').filter((l) => corners.includes(l.p1) || corners.includes(l.p2))).toHaveLength(6);
  });

  it('a press released within the click tolerance is only the first click', () => {
    const d = drive('rect');
    d.core.down([10, 10], false);
    d.core.move([10.5, 10]);
    d.core.up([10.5, 10], true);
    expect(d.sketch().entities).toHaveLength(0);
    expect(d.core.clicks.map((c) => c.p)).toEqual([[10.5, 10]]);
  });

  it('after a clicked first corner, a drag ends the rectangle at its release', () => {
    const d = drive('rect');
    d.click([0, 0]);
    d.drag([50, 50], [20, 10]);
    expect(shape(d.sketch()).points).toEqual([
      [0, 0],
      [0, 10],
      [20, 0],
      [20, 10],
    ]);
  });

  it('shows the dragged shape from the press while the pointer is held', () => {
    const d = drive('rect');
    d.core.down([0, 0], false);
    d.core.move([8, 6]);
    expect(d.core.previewPolys()).toContainEqual([
      [0, 0],
      [8, 0],
      [8, 6],
      [0, 6],
      [0, 0],
    ]);
    d.core.up([8, 6], false);
    expect(d.core.previewPolys()).toEqual([]);
  });
});
