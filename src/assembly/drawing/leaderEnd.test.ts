// Auto Balloon's leader end on small fixtures of two touching flat parts in a front view: it lies on
// a shown edge of the part it names and keeps clear of the other part's edges, even where the
// middle-most point of the part is a shared corner or lies on a shared edge.
import { describe, expect, it } from 'vitest';
import type { ViewLine } from '../../model/report';
import type { V2 } from '../../model/types';
import type { CompResult, Occurrence } from '../types';
import { edgeMesh, FRONT } from './fixtures';
import { LEADER_CLEARANCE, leaderEnd, sheetEdges } from './leaderEnd';
import { distanceToLine, edgeSamples, seenPoints } from './sheetGeometry';

const PLACED: Occurrence = { id: 'o', comp: 'c', name: 'c:1', T: [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1] };

/** A flat part whose edges are the straight sides of a closed polygon in the XY plane. */
function polygon(...corners: V2[]): CompResult {
  const edges = corners.map((a, i) => {
    const b = corners[(i + 1) % corners.length];
    return new Float32Array([a[0], a[1], 0, b[0], b[1], 0]);
  });
  return { key: 'k', res: { features: [], bodies: [], meshes: [edgeMesh(edges)] } };
}

/** The view's drawn lines: every edge of both parts. */
const viewLines = (...parts: CompResult[]): ViewLine[] =>
  parts.flatMap((p) =>
    p.res!.meshes[0].edges.map((e): ViewLine => [
      0,
      [
        [e[0], e[1]],
        [e[3], e[4]],
      ],
    ]),
  );

const nearest = (q: V2, lines: readonly (readonly V2[])[]) => Math.min(...lines.map((l) => distanceToLine(q, l)));

describe('leader end', () => {
  it.each([
    // a corner taken from the part's vertices (its middle-most one) would be (10, 0), where the
    // triangle's two legs and the square's two sides meet
    [
      'a triangle beside a square on its right leg',
      polygon([0, 0], [10, 0], [10, 10]),
      polygon([10, 0], [20, 0], [20, 10], [10, 10]),
    ],
    // the point nearest the triangle's middle, (5, 5), lies on the hypotenuse the two share
    ['two triangles sharing a hypotenuse', polygon([0, 0], [10, 0], [0, 10]), polygon([10, 0], [10, 10], [0, 10])],
  ])('%s: on its own edge, clear of the other part', (_, part, other) => {
    const lines = viewLines(part, other);
    const end = leaderEnd(seenPoints(FRONT, lines, PLACED, edgeSamples(part)), sheetEdges(FRONT, lines, PLACED, other));
    expect(end).not.toBeNull();
    expect(nearest(end!.at, sheetEdges(FRONT, lines, PLACED, part))).toBeLessThan(1e-9);
    expect(nearest(end!.at, sheetEdges(FRONT, lines, PLACED, other))).toBeGreaterThanOrEqual(LEADER_CLEARANCE);
  });

  it('takes the point farthest from the other part when none is clear of it, and none without points', () => {
    // the other square is the same one moved 0.5 right: only the part's sides keep 0.5 from it
    const part = polygon([0, 0], [10, 0], [10, 10], [0, 10]);
    const other = polygon([0.5, 0], [10.5, 0], [10.5, 10], [0.5, 10]);
    const lines = viewLines(part, other);
    const end = leaderEnd(seenPoints(FRONT, lines, PLACED, edgeSamples(part)), sheetEdges(FRONT, lines, PLACED, other));
    expect(nearest(end!.at, sheetEdges(FRONT, lines, PLACED, other))).toBeCloseTo(0.5, 9);
    expect(leaderEnd([], sheetEdges(FRONT, lines, PLACED, other))).toBeNull();
  });
});
