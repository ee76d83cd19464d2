// The kernel warm-up: a small test part (a 20 mm square plate with a round hole, extruded 10 mm,
// then one edge filleted) rebuilt behind the splash, so the kernel's first-use set-up does not
// fall on the user's first edit. Nothing of it enters a document.
//
// The sketch is written here already finished: its solved curves and its two closed profiles (the
// disc, then the plate with the disc as its hole), in the order the profile finder gives them.

type Vec2 = [number, number];
type Vec3 = [number, number, number];

export interface WarmMesh {
  /** Edge polylines, each a flat list of x, y, z values. */
  edges: ArrayLike<number>[];
}

export interface WarmResult {
  meshes: WarmMesh[];
}

/** Rebuilds a feature list; the warm-up reads only the first body's edges of the answer. */
export type WarmRebuild = (features: Record<string, unknown>[]) => Promise<WarmResult>;

const SIDE = 20;
const HOLE_CENTRE: Vec2 = [10, 10];
const HOLE_RADIUS = 4;

const a: Vec2 = [0, 0];
const b: Vec2 = [SIDE, 0];
const c: Vec2 = [SIDE, SIDE];
const d: Vec2 = [0, SIDE];

function circlePolygon(centre: Vec2, r: number, n = 64): Vec2[] {
  const out: Vec2[] = [];
  for (let i = 0; i < n; i++) {
    const t = (2 * Math.PI * i) / n;
    out.push([centre[0] + r * Math.cos(t), centre[1] + r * Math.sin(t)]);
  }
  return out;
}

/** The warm-up sketch as its finished feature: curves and closed profiles, no editable data. */
export function warmSketch(): Record<string, unknown> {
  const line = (id: string, p: Vec2, q: Vec2) => ({ id, k: 'line', a: p, b: q, construction: false });
  const hole = { k: 'circle', c: HOLE_CENTRE, r: HOLE_RADIUS };
  const holeArea = Math.PI * HOLE_RADIUS * HOLE_RADIUS;
  const holePoly = circlePolygon(HOLE_CENTRE, HOLE_RADIUS);
  return {
    id: 'warm-s',
    name: 'warm',
    type: 'sketch',
    suppressed: false,
    plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
    geom: [
      line('warm-l1', a, b),
      line('warm-l2', b, c),
      line('warm-l3', c, d),
      line('warm-l4', d, a),
      { id: 'warm-c1', k: 'circle', c: HOLE_CENTRE, r: HOLE_RADIUS, construction: false },
    ],
    regions: [
      { loops: [[hole]], area: holeArea, poly: holePoly, holes: [], island: true },
      {
        loops: [
          [
            { k: 'line', a, b },
            { k: 'line', a: b, b: c },
            { k: 'line', a: c, b: d },
            { k: 'line', a: d, b: a },
          ],
          [hole],
        ],
        area: SIDE * SIDE - holeArea,
        poly: [a, b, c, d],
        holes: [holePoly],
        island: false,
      },
    ],
  };
}

/** The profile to extrude: the first region with a hole, else region 0. */
export function plateRegion(sketch: Record<string, unknown>): number {
  const regions = (sketch.regions ?? []) as { loops: unknown[] }[];
  const holed = regions.findIndex((r) => r.loops.length > 1);
  return holed >= 0 ? holed : 0;
}

export function warmExtrude(region: number): Record<string, unknown> {
  return {
    id: 'warm-e',
    name: 'warm',
    type: 'extrude',
    suppressed: false,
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
export function edgeMidpoint(polyline: ArrayLike<number>): Vec3 {
  const m = Math.floor(polyline.length / 6) * 3;
  return [polyline[m], polyline[m + 1], polyline[m + 2]];
}

export function warmFillet(point: Vec3): Record<string, unknown> {
  return {
    id: 'warm-f',
    name: 'warm',
    type: 'fillet',
    suppressed: false,
    radius: 1,
    edges: [{ body: 0, p: point }],
  };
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
