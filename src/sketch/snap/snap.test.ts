// Snapping priorities and the points clicks make: end points beat nearer midpoints, crossings
// snap and tie the new point to both curves, and the part's geometry is projected once.
import { describe, expect, it } from 'vitest';
import { DEFAULT_SNAP } from '../../model/options';
import type { PlaneDef, SketchData, V2 } from '../../model/types';
import { circle, con, line, movePoint, moveSketch, sk, type Motion } from '../fixtures';
import { cachedModelEdges, modelEdges } from './modelEdges';
import { pointAt } from './pointAt';
import { snapAt } from './snapAt';
import type { ModelEdge, SnapOptions } from './types';

let n = 0;
const mk = (prefix: string) => `${prefix}${n++}`;
const T = 1; // pick tolerance: 1 unit stands for 8 pixels

// a line from (0,0) to (10,0): end point b at x = 10, midpoint at x = 5
const oneLine = () => sk({ a: [0, 0], b: [10, 0] }, [line('L', 'a', 'b')]);
// two lines crossing at (4, 4), their midpoints at (5, 5) and (6, 3)
const cross = () => sk({ a: [0, 0], b: [10, 10], c: [0, 6], d: [12, 0] }, [line('L1', 'a', 'b'), line('L2', 'c', 'd')]);
const snap = (s: SketchData, cursor: V2, opts: Partial<SnapOptions> = {}, edges: ModelEdge[] = [], extra = {}) =>
  snapAt({ sketch: s, cursor, tol: T, options: { ...DEFAULT_SNAP, ...opts }, edges, ...extra });

describe('snapAt', () => {
  it('an end point beats a nearer midpoint', () => {
    // 8 pixels = 1 unit: the cursor is 3 pixels from the end (1, 0) and 5 pixels from the midpoint (0.5, 0)
    const s = sk({ a: [0, 0], b: [1, 0] }, [line('L', 'a', 'b')]);
    expect(snap(s, [1, 3 / 8])).toMatchObject({ kind: 'point', id: 'b', p: [1, 0] });
    // the midpoint a fraction away, the end almost a full tolerance away: still the end
    const s2 = sk({ a: [0, 0], b: [1.2, 0] }, [line('L', 'a', 'b')]);
    expect(snap(s2, [0.7, 0.05])).toMatchObject({ kind: 'point', id: 'b' });
  });

  it.each([
    ['midpoint', oneLine(), [5.2, 0.3], {}, { kind: 'mid', p: [5, 0], ents: ['L'] }],
    [
      'end point snapping off gives the midpoint',
      sk({ a: [0, 0], b: [1.2, 0] }, [line('L', 'a', 'b')]),
      [1.0, 0],
      { endpoint: false },
      { kind: 'mid' },
    ],
    ['crossing of two lines, nearer than both midpoints', cross(), [4.3, 4.2], {}, { kind: 'int', ents: ['L1', 'L2'] }],
    [
      'quadrant of a circle',
      sk({ c: [0, 0] }, [circle('C', 'c', 5)]),
      [0.3, 5.2],
      {},
      { kind: 'quad', p: [0, 5], ents: ['C'] },
    ],
    [
      'on a circle away from its quadrants',
      sk({ c: [0, 0] }, [circle('C', 'c', 5)]),
      [3.7, 3.7],
      {},
      { kind: 'on', ents: ['C'] },
    ],
    ['nothing near and alignment off', oneLine(), [30, 30], { align: false }, null],
  ] as [string, SketchData, V2, Partial<SnapOptions>, object | null][])('%s', (_name, s, cur, opts, want) => {
    const r = snap(s, cur, opts);
    if (want === null) expect(r).toBeNull();
    else expect(r).toMatchObject(want);
  });

  it('a crossing is not offered beyond the end of a segment', () => {
    // lines that would cross at (12, 0) only when extended
    const s = sk({ a: [0, 0], b: [10, 0], c: [12, -5], d: [12, -1] }, [line('L1', 'a', 'b'), line('L2', 'c', 'd')]);
    const r = snap(s, [11.8, -0.2], { align: false, endpoint: false });
    expect(r?.kind).not.toBe('int');
  });

  it('the "on" position lies exactly on the circle', () => {
    const r = snap(sk({ c: [1, 2] }, [circle('C', 'c', 5)]), [1 + 3.7, 2 + 3.6]);
    expect(Math.hypot(r!.p[0] - 1, r!.p[1] - 2)).toBeCloseTo(5, 12);
  });

  it('alignment takes x and y from nearby points and adds a guide for each', () => {
    const s = sk({ a: [3, 0], b: [20, 7] }, [line('L', 'a', 'b')]);
    const r = snap(s, [3.5, 7.4], { mid: false, int: false });
    expect(r).toMatchObject({ kind: 'align', p: [3, 7] });
    expect(r!.guides).toHaveLength(2);
  });

  it('ortho keeps the coordinate the cursor moved along most; grid rounds the rest', () => {
    const s = sk({}, []);
    expect(snap(s, [30, 4], { ortho: true, align: false }, [], { anchor: [10, 2] })).toMatchObject({
      kind: 'ortho',
      p: [30, 2],
    });
    expect(
      snap(s, [31.3, 4], { ortho: true, grid: true, align: false }, [], { anchor: [10, 2], gridStep: 5 })!.p,
    ).toEqual([30, 2]);
    expect(snap(s, [31.3, 4.4], { grid: true, align: false }, [], { gridStep: 5 })).toMatchObject({
      kind: 'grid',
      p: [30, 5],
    });
  });

  it('points being dragged are not snapped to', () => {
    const r = snap(oneLine(), [10.1, 0], { mid: false }, [], { exclude: new Set(['b']) });
    expect(r?.id).toBeUndefined();
  });
});

// A plate's top face on the XY plane: a 40 x 20 outline in four edges and a hole of radius 5.
function plateMeshes(z = 0): { edges: Float32Array[] }[] {
  const seg = (a: number[], b: number[]) => new Float32Array([...a, ...b]);
  const hole: number[] = [];
  for (let i = 0; i <= 32; i++)
    hole.push(20 + 5 * Math.cos((i * Math.PI) / 16), 10 + 5 * Math.sin((i * Math.PI) / 16), z);
  return [
    {
      edges: [
        seg([0, 0, z], [40, 0, z]),
        seg([40, 0, z], [40, 20, z]),
        seg([40, 20, z], [0, 20, z]),
        seg([0, 20, z], [0, 0, z]),
        new Float32Array(hole),
        seg([0, 0, z], [0, 0, z - 10]), // a vertical edge, not in the plane
      ],
    },
  ];
}
const XY = { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] } as const;

describe('modelEdges', () => {
  it('keeps the edges in the plane with their kind, circle and source', () => {
    const edges = modelEdges(plateMeshes(), { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] });
    expect(edges).toHaveLength(5);
    expect(edges.slice(0, 4).every((e) => e.straight && !e.closed)).toBe(true);
    const hole = edges[4];
    expect(hole.closed).toBe(true);
    expect(hole.circle!.c[0]).toBeCloseTo(20, 4);
    expect(hole.circle!.c[1]).toBeCloseTo(10, 4);
    expect(hole.circle!.r).toBeCloseTo(5, 4);
    expect(Math.abs(hole.src.d![2])).toBeCloseTo(1, 6);
    expect(edges[0].src).toMatchObject({ el: 'edge', body: 0, d: [1, 0, 0] });
    expect(edges[0].src.p).toEqual([20, 0, 0]);
  });

  it('skips hidden bodies and planes the edges do not lie in', () => {
    expect(
      modelEdges(plateMeshes(), { ...XY, origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] }, new Set([0])),
    ).toHaveLength(0);
    expect(modelEdges(plateMeshes(5), { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] })).toHaveLength(0);
    // a plane offset onto the face sees them, in its own coordinates
    const on = modelEdges(plateMeshes(5), { origin: [0, 0, 5], xDir: [0, 1, 0], normal: [0, 0, 1] });
    expect(on[0].pts[1][0]).toBeCloseTo(0, 9);
    expect(on[0].pts[1][1]).toBeCloseTo(-40, 9);
  });
});

describe('cachedModelEdges', () => {
  it('answers from the cache until the meshes, the plane or the hidden bodies change', () => {
    const edgesOf = cachedModelEdges();
    const meshes = plateMeshes();
    const plane = { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] } as PlaneDef;
    const first = edgesOf(meshes, plane, new Set());
    expect(edgesOf(meshes, { ...plane }, new Set())).toBe(first);
    expect(edgesOf(meshes, plane, new Set([0]))).toHaveLength(0);
    expect(edgesOf(plateMeshes(), plane, new Set())).not.toBe(first);
    expect(edgesOf(meshes, { ...plane, origin: [0, 0, 1] }, new Set())).toHaveLength(0);
  });
});

describe('pointAt', () => {
  const edges = modelEdges(plateMeshes(), { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] });
  const empty = () => sk({}, []);

  it('a crossing snap ties the new point to both lines', () => {
    const s = cross();
    const r = snap(s, [4.3, 4.2])!;
    expect(r.p[0]).toBeCloseTo(4, 12);
    expect(r.p[1]).toBeCloseTo(4, 12);
    const { sketch, id } = pointAt({ sketch: s, p: r.p, lastSnap: r, tol: 1.3, newId: mk });
    const ons = sketch.constraints.filter((c) => c.kind === 'pointOnLine' && c.refs[0] === id).map((c) => c.refs[1]);
    expect(ons.sort()).toEqual(['L1', 'L2']);
  });

  it('a midpoint snap adds a midpoint constraint; a free click near a line lies on it', () => {
    const s = oneLine();
    const r = snap(s, [5.2, 0.3])!;
    const a = pointAt({ sketch: s, p: r.p, lastSnap: r, tol: 1.3, newId: mk });
    expect(a.sketch.constraints.at(-1)).toMatchObject({ kind: 'midpoint', refs: [a.id, 'L'] });
    const b = pointAt({ sketch: s, p: [7, 0.5], tol: 1.3, newId: mk });
    expect(b.sketch.constraints.at(-1)).toMatchObject({ kind: 'pointOnLine', refs: [b.id, 'L'] });
    const c = pointAt({ sketch: s, p: [7, 5], tol: 1.3, newId: mk });
    expect(c.sketch.constraints).toHaveLength(0);
  });

  it('a snapped point id is returned unchanged', () => {
    const s = oneLine();
    expect(pointAt({ sketch: s, p: [10, 0], snapId: 'b', tol: 1.3, newId: mk })).toEqual({ sketch: s, id: 'b' });
  });

  it('a click on a straight edge middle makes a fixed point linked at "mid"', () => {
    const r = snap(empty(), [20.3, 0.2], {}, edges)!;
    expect(r).toMatchObject({ kind: 'mid', model: 0, p: [20, 0] });
    const { sketch, id } = pointAt({ sketch: empty(), p: r.p, lastSnap: r, edges, tol: 1.3, newId: mk });
    expect(sketch.points.find((p) => p.id === id)).toMatchObject({ x: 20, y: 0, fixed: true });
    expect(sketch.entities[0]).toMatchObject({
      kind: 'point',
      p: id,
      srcM: { el: 'edge', body: 0, at: 'mid', p: [20, 0, 0] },
    });
  });

  it('corners and centres are projected even without the snap (later clicks of a shape)', () => {
    const corner = pointAt({ sketch: empty(), p: [40, 20], edges, tol: 1.3, newId: mk });
    expect(corner.sketch.entities[0].kind === 'point' && corner.sketch.entities[0].srcM).toEqual({
      el: 'vertex',
      body: 0,
      p: [40, 20, 0],
    });
    const centre = snap(empty(), [20.4, 10.2], {}, edges)!;
    expect(centre.kind).toBe('center');
    const c = pointAt({ sketch: empty(), p: centre.p, edges, tol: 1.3, newId: mk });
    expect(c.sketch.entities[0]).toMatchObject({ kind: 'point', center: true, srcM: { at: 'center' } });
    expect(c.sketch.points.find((p) => p.id === c.id)).toMatchObject({ x: 20, y: 10, fixed: true });
  });

  it('a click on an edge away from its ends projects it once; a second click reuses the projection', () => {
    const r1 = snap(empty(), [30, 0.3], { mid: false }, edges)!;
    expect(r1).toMatchObject({ kind: 'on', model: 0 });
    const a = pointAt({ sketch: empty(), p: r1.p, lastSnap: r1, edges, tol: 1.3, newId: mk });
    const lines = a.sketch.entities.filter((e) => e.kind === 'line');
    expect(lines).toHaveLength(1);
    expect(lines[0]).toMatchObject({ srcM: { el: 'edge', body: 0 } });
    expect(a.sketch.constraints.at(-1)).toMatchObject({ kind: 'pointOnLine', refs: [a.id, lines[0].id] });
    const r2 = snap(a.sketch, [12, -0.3], { mid: false }, edges)!;
    const b = pointAt({ sketch: a.sketch, p: r2.p, lastSnap: r2, edges, tol: 1.3, newId: mk });
    expect(b.sketch.entities.filter((e) => e.kind === 'line')).toHaveLength(1);
    expect(b.sketch.constraints.at(-1)).toMatchObject({ kind: 'pointOnLine', refs: [b.id, lines[0].id] });
  });

  it('a click on a rounded edge projects an arc once', () => {
    const half: number[] = [];
    for (let i = 0; i <= 16; i++)
      half.push(60 + 10 * Math.cos((i * Math.PI) / 16), 10 * Math.sin((i * Math.PI) / 16), 0);
    const arcEdges = modelEdges([{ edges: [new Float32Array(half)] }], {
      origin: [0, 0, 0],
      xDir: [1, 0, 0],
      normal: [0, 0, 1],
    });
    expect(arcEdges[0].circle).toEqual({ c: [60, 0], r: 10 });
    const r1 = snap(empty(), [60 + 7.3, 7.1], {}, arcEdges)!;
    expect(r1).toMatchObject({ kind: 'on', model: 0 });
    const a = pointAt({ sketch: empty(), p: r1.p, lastSnap: r1, edges: arcEdges, tol: 1.3, newId: mk });
    const arcs = a.sketch.entities.filter((e) => e.kind === 'arc');
    expect(arcs).toHaveLength(1);
    expect(arcs[0]).toMatchObject({ srcM: { el: 'edge' } });
    const r2 = snap(a.sketch, [60 - 7.1, 7.3], {}, arcEdges)!;
    const b = pointAt({ sketch: a.sketch, p: r2.p, lastSnap: r2, edges: arcEdges, tol: 1.3, newId: mk });
    expect(b.sketch.entities.filter((e) => e.kind === 'arc')).toHaveLength(1);
    expect(b.sketch.constraints.at(-1)).toMatchObject({ kind: 'pointOnCircle', refs: [b.id, arcs[0].id] });
  });

  it('a click on the hole projects it as a circle held at its size', () => {
    const r = snap(empty(), [23.6, 13.6], {}, edges)!;
    expect(r).toMatchObject({ kind: 'on', model: 4 });
    const a = pointAt({ sketch: empty(), p: r.p, lastSnap: r, edges, tol: 1.3, newId: mk });
    const c = a.sketch.entities.find((e) => e.kind === 'circle');
    expect(c).toMatchObject({ r: 5, srcM: { el: 'edge' } });
    expect(a.sketch.constraints.map((k) => k.kind).sort()).toEqual(['fix', 'pointOnCircle']);
  });
});

describe('pointAt keeps constraints of other kinds', () => {
  it('does not touch existing constraints', () => {
    const s = sk({ a: [0, 0], b: [10, 0] }, [line('L', 'a', 'b')], [con('horizontal', ['L'])]);
    const r = pointAt({ sketch: s, p: [3, 4], tol: 1, newId: mk });
    expect(r.sketch.constraints[0]).toEqual(s.constraints[0]);
  });
});

describe('snap priorities moved and turned', () => {
  const motions: Motion[] = [
    { dx: 137.5, dy: -42.25, deg: 0 },
    { dx: -3, dy: 8, deg: 33 },
    { dx: 1000, dy: 1000, deg: 90 },
    { dx: 0, dy: 0, deg: -151 },
  ];
  it.each(motions)('%j', (m) => {
    const endVsMid = moveSketch(sk({ a: [0, 0], b: [1, 0] }, [line('L', 'a', 'b')]), m);
    expect(snap(endVsMid, movePoint(m, [1, 3 / 8]))).toMatchObject({ kind: 'point', id: 'b' });
    const r = snap(moveSketch(cross(), m), movePoint(m, [4.3, 4.2]), { align: false })!;
    const want = movePoint(m, [4, 4]);
    expect(r.kind).toBe('int');
    expect(r.p[0]).toBeCloseTo(want[0], 9);
    expect(r.p[1]).toBeCloseTo(want[1], 9);
  });
});
