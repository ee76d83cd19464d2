// The kernel warm-up: a small test part (a 20 mm square plate with a round hole, extruded 10 mm,
// then one edge filleted) rebuilt behind the splash, so the kernel's first-use set-up does not
// fall on the user's first edit. Nothing of it enters a document.
//
// The sketch is finalised the way a finished sketch is: solved, its curves written out and its
// closed profiles found by the sketch core.
import type { ExtrudeFeature, Feature, FilletFeature, SketchData, SketchFeature, V2, V3 } from '../model/types';
import { solve } from '../sketch/solver';
import { computeRegions, sketchGeom } from '../sketch/profiles';

export interface WarmMesh {
  /** Edge polylines, each a flat list of x, y, z values. */
  edges: ArrayLike<number>[];
}

export interface WarmResult {
  meshes: WarmMesh[];
}

/** Rebuilds a feature list; the warm-up reads only the first body's edges of the answer. */
export type WarmRebuild = (features: Feature[]) => Promise<WarmResult>;

const points: Record<'a' | 'b' | 'c' | 'd' | 'o', V2> = {
  a: [0, 0],
  b: [20, 0],
  c: [20, 20],
  d: [0, 20],
  o: [10, 10],
};
const RADIUS = 4;
const LINES: [string, 'a' | 'b' | 'c' | 'd', 'a' | 'b' | 'c' | 'd'][] = [
  ['warm-l1', 'a', 'b'],
  ['warm-l2', 'b', 'c'],
  ['warm-l3', 'c', 'd'],
  ['warm-l4', 'd', 'a'],
];

/** The warm-up sketch, finalised: solved, with its curves and its closed profiles. */
export function warmSketch(): SketchFeature {
  const drawn: SketchData = {
    points: Object.entries(points).map(([id, [x, y]]) => ({ id, x, y })),
    entities: [
      ...LINES.map(([id, p1, p2]) => ({ id, kind: 'line' as const, p1, p2 })),
      { id: 'warm-c1', kind: 'circle', c: 'o', r: RADIUS },
    ],
    constraints: [],
  };
  const sketch = solve(drawn).sketch;
  return {
    id: 'warm-s',
    name: 'warm',
    type: 'sketch',
    plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
    sketch,
    geom: sketchGeom(sketch),
    regions: computeRegions(sketch),
  };
}

/** The profile to extrude: the first region with a hole, else region 0. */
export function plateRegion(sketch: SketchFeature): number {
  const holed = sketch.regions.findIndex((r) => r.loops.length > 1);
  return holed >= 0 ? holed : 0;
}

export function warmExtrude(region: number): ExtrudeFeature {
  return {
    id: 'warm-e',
    name: 'warm',
    type: 'extrude',
    sketch: 'warm-s',
    regions: [region],
    distance: 10,
    distance2: 0,
    direction: 'one',
    through: false,
    reverse: false,
    operation: 'new',
  };
}

/** A point near the middle of an edge polyline: the point at index floor(length / 6) * 3. */
export function edgeMidpoint(polyline: ArrayLike<number>): V3 {
  const m = Math.floor(polyline.length / 6) * 3;
  return [polyline[m], polyline[m + 1], polyline[m + 2]];
}

export function warmFillet(point: V3): FilletFeature {
  return { id: 'warm-f', name: 'warm', type: 'fillet', radius: 1, edges: [{ body: 0, p: point }] };
}

/** Rebuilds the plate, then the plate with one filleted edge when the first rebuild shows edges. */
export async function warmUpKernel(rebuild: WarmRebuild): Promise<void> {
  const sketch = warmSketch();
  const extrude = warmExtrude(plateRegion(sketch));
  const first = await rebuild([sketch, extrude]);
  const edges = first.meshes[0]?.edges;
  if (!edges || edges.length === 0) return;
  await rebuild([sketch, extrude, warmFillet(edgeMidpoint(edges[0]))]);
}
