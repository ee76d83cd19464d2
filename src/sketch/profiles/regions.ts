// Closed profiles of a sketch. After every line, arc and circle is cut where it meets another,
// the curves become a planar graph of half-edges; walking each face with the next edge clockwise
// from the one we came along gives the bounded faces (counter-clockwise loops) and the outer
// boundary of every connected piece (clockwise). Whole circles, ellipses, closed splines and text
// contours are loops by themselves. Each outer boundary becomes a hole of the smallest region
// around it.
//
// Region numbers matter: features name regions by index. Regions are numbered by the earliest
// sketch entity among their curves (ties keep the order in which they were found), so drawing
// something new never renumbers the profiles that were already there unless it cuts them: a plate
// keeps number 0 when a hole is drawn in it, and a disc keeps number 0 when a plate is drawn
// around it.
import type { GeomOut, RegionOut, SegOut, SketchData, V2 } from '../../model/types';
import { isClosedSpline, splineSample } from '../../model/curves/spline';
import { textContours } from '../../model/curves/text';
import { MERGE, sketchGeom } from './geom';
import { arcMid, arcPoints, ellipsePoints, pointInPoly, signedArea, splinePoints } from '../../model/curves/sampling';
import { normAngle, splitAtCrossings } from './split';

const CLASSIFY = 1e-6;

interface Loop {
  segs: SegOut[];
  poly: V2[];
  /** index of the earliest sketch entity among the loop's curves */
  key: number;
}

interface HalfEdge {
  from: number;
  to: number;
  seg: SegOut;
  /** sampled from `from` towards `to`, without the last point */
  poly: V2[];
  angle: number;
  key: number;
}

const ccw = (poly: V2[]): V2[] => (signedArea(poly) < 0 ? [...poly].reverse() : poly);
const angleTo = (a: V2, b: V2): number => Math.atan2(b[1] - a[1], b[0] - a[0]);

/** The closed profiles of the sketch's non-construction curves. */
export function computeRegions(sketch: SketchData): RegionOut[] {
  const entityIndex = new Map<string, number>();
  sketch.entities.forEach((e, i) => {
    if (!entityIndex.has(e.id)) entityIndex.set(e.id, i);
  });
  const keyOf = (g: GeomOut): number => entityIndex.get(g.id) ?? sketch.entities.length;
  const geometry = splitAtCrossings(sketchGeom(sketch).filter((g) => !g.construction));

  const closed: Loop[] = [];
  const vertices: V2[] = [];
  const vertexOf = (p: V2): number => {
    for (let i = 0; i < vertices.length; i++) {
      if (Math.abs(vertices[i][0] - p[0]) < MERGE && Math.abs(vertices[i][1] - p[1]) < MERGE) return i;
    }
    vertices.push([p[0], p[1]]);
    return vertices.length - 1;
  };
  const edges: HalfEdge[] = [];

  for (const g of geometry) {
    const key = keyOf(g);
    if (g.k === 'circle' && g.c && g.r !== undefined) {
      const { c, r } = g;
      const poly = Array.from({ length: 64 }, (_, i): V2 => [
        c[0] + r * Math.cos((2 * Math.PI * i) / 64),
        c[1] + r * Math.sin((2 * Math.PI * i) / 64),
      ]);
      closed.push({ segs: [{ k: 'circle', c, r }], poly: ccw(poly), key });
    } else if (g.k === 'ellipse' && g.c && g.r !== undefined && g.r2 !== undefined) {
      const rot = g.rot ?? 0;
      const poly = ellipsePoints(g.c, g.r, g.r2, rot);
      closed.push({ segs: [{ k: 'ellipse', c: g.c, r: g.r, r2: g.r2, rot }], poly: ccw(poly), key });
    } else if (g.k === 'text' && g.a && g.r !== undefined && g.text) {
      for (const contour of textContours(g.text, g.r, g.a)) {
        const poly = ccw(contour);
        const segs = poly.map((p, i): SegOut => ({ k: 'line', a: p, b: poly[(i + 1) % poly.length] }));
        closed.push({ segs, poly, key });
      }
    } else if (g.k === 'spline' && g.pts && isClosedSpline(g.pts)) {
      const samples = g.poles ? splineSample(g.poles, 12) : splinePoints(g.pts);
      samples.pop();
      const seg: SegOut = { k: 'spline', pts: g.pts };
      if (g.poles) seg.poles = g.poles;
      closed.push({ segs: [seg], poly: ccw(samples), key });
    } else if (g.k === 'line' && g.a && g.b) {
      addPair(
        g.a,
        g.b,
        { k: 'line', a: g.a, b: g.b },
        { k: 'line', a: g.b, b: g.a },
        [g.a],
        [g.b],
        angleTo(g.a, g.b),
        angleTo(g.b, g.a),
        key,
      );
    } else if (g.k === 'arc' && g.c && g.a && g.b) {
      const { a, b, c } = g;
      const m = arcMid(c, a, b);
      const pts = arcPoints(c, a, b, 24);
      const a0 = angleTo(c, a);
      const sweep = normAngle(angleTo(c, b) - a0) || 2 * Math.PI;
      const dl = Math.min(sweep / 4, 1e-3);
      const r = Math.hypot(a[0] - c[0], a[1] - c[1]);
      const along = (t: number): V2 => [c[0] + r * Math.cos(t), c[1] + r * Math.sin(t)];
      const back = [...pts].reverse();
      addPair(
        a,
        b,
        { k: 'arc', a, b, m },
        { k: 'arc', a: b, b: a, m },
        pts.slice(0, -1),
        back.slice(0, -1),
        angleTo(a, along(a0 + dl)),
        angleTo(b, along(a0 + sweep - dl)),
        key,
      );
    } else if (g.k === 'spline' && g.pts && g.pts.length >= 2) {
      const s = g.poles ? splineSample(g.poles, 12) : splinePoints(g.pts);
      const back = [...s].reverse();
      const rev: SegOut = { k: 'spline', pts: [...g.pts].reverse() };
      const fwd: SegOut = { k: 'spline', pts: g.pts };
      if (g.poles) {
        fwd.poles = g.poles;
        rev.poles = [...g.poles].reverse();
      }
      const n = s.length;
      addPair(
        g.pts[0],
        g.pts[g.pts.length - 1],
        fwd,
        rev,
        s.slice(0, -1),
        back.slice(0, -1),
        angleTo(s[0], s[1]),
        angleTo(s[n - 1], s[n - 2]),
        key,
      );
    }
  }

  function addPair(
    a: V2,
    b: V2,
    fwd: SegOut,
    rev: SegOut,
    pf: V2[],
    pr: V2[],
    af: number,
    ar: number,
    key: number,
  ): void {
    const va = vertexOf(a);
    const vb = vertexOf(b);
    if (va === vb) return;
    edges.push(
      { from: va, to: vb, seg: fwd, poly: pf, angle: af, key },
      { from: vb, to: va, seg: rev, poly: pr, angle: ar, key },
    );
  }

  const walked = walkFaces(edges, vertices);
  const faces: Loop[] = [];
  const outers: Loop[] = [];
  for (const loop of walked) {
    const area = signedArea(loop.poly);
    if (area > CLASSIFY) faces.push(loop);
    else if (area < -CLASSIFY) outers.push(loop);
  }

  // numbered by earliest entity; the sort is stable, so ties keep the order found
  const bounded = [...closed, ...faces].sort((p, q) => p.key - q.key);
  const regions: RegionOut[] = bounded.map((l) => ({
    loops: [l.segs],
    area: signedArea(l.poly),
    poly: l.poly,
    holes: [],
    island: false,
  }));
  const outline = regions.map((r) => Math.abs(signedArea(r.poly!)));

  for (const b of [...closed, ...outers]) {
    const sample = b.poly[0];
    const size = Math.abs(signedArea(b.poly));
    let best = -1;
    regions.forEach((r, i) => {
      if (r.poly === b.poly || outline[i] <= size + CLASSIFY || !pointInPoly(sample, r.poly!)) return;
      if (r.poly!.some((p) => Math.hypot(p[0] - sample[0], p[1] - sample[1]) < CLASSIFY)) return;
      if (best < 0 || outline[i] < outline[best]) best = i;
    });
    if (best < 0) continue;
    regions[best].loops.push(b.segs);
    regions[best].holes!.push(b.poly);
    regions[best].area! -= size;
  }

  regions.forEach((r, i) => {
    const box = bbox(r.poly!);
    r.island = regions.some(
      (q, j) =>
        j !== i &&
        q.holes!.some(
          (h) =>
            h === r.poly ||
            (Math.abs(Math.abs(signedArea(h)) - outline[i]) <= CLASSIFY * Math.max(1, outline[i]) &&
              bbox(h).every((v, k) => Math.abs(v - box[k]) <= CLASSIFY)),
        ),
    );
  });
  return regions;
}

function bbox(poly: V2[]): [number, number, number, number] {
  let [x0, y0, x1, y1] = [Infinity, Infinity, -Infinity, -Infinity];
  for (const [x, y] of poly) {
    x0 = Math.min(x0, x);
    y0 = Math.min(y0, y);
    x1 = Math.max(x1, x);
    y1 = Math.max(y1, y);
  }
  return [x0, y0, x1, y1];
}

/**
 * Walks every face of the half-edge graph: at each vertex the walk leaves along the edge just
 * before the way back in the order of leaving angles. Spurs walked out and back are dropped, and
 * the kept segments are snapped onto the merged vertices.
 */
function walkFaces(edges: HalfEdge[], vertices: V2[]): Loop[] {
  const twin = (h: number): number => h ^ 1;
  const leaving: number[][] = vertices.map(() => []);
  edges.forEach((e, i) => leaving[e.from].push(i));
  const place = new Array<number>(edges.length).fill(0);
  for (const list of leaving) {
    list.sort((p, q) => edges[p].angle - edges[q].angle);
    list.forEach((h, i) => (place[h] = i));
  }
  const used = new Array<boolean>(edges.length).fill(false);
  const loops: Loop[] = [];
  for (let start = 0; start < edges.length; start++) {
    if (used[start]) continue;
    const walk: number[] = [];
    let h = start;
    let valid = false;
    for (let step = 0; step < edges.length + 2; step++) {
      used[h] = true;
      walk.push(h);
      const out = leaving[edges[h].to];
      const back = twin(h);
      const next = out.length === 1 ? back : out[(place[back] - 1 + out.length) % out.length];
      if (used[next]) {
        valid = next === start;
        break;
      }
      h = next;
    }
    if (!valid) continue;
    const inLoop = new Set(walk);
    const kept = walk.filter((e) => !inLoop.has(twin(e)));
    if (kept.length === 0) continue;
    const segs = kept.map((e) => snap(edges[e].seg, vertices[edges[e].from], vertices[edges[e].to]));
    const poly = kept.flatMap((e) => [vertices[edges[e].from], ...edges[e].poly.slice(1)]);
    loops.push({ segs, poly, key: Math.min(...kept.map((e) => edges[e].key)) });
  }
  return loops;
}

/** The segment with its ends moved exactly onto the merged vertices. */
function snap(seg: SegOut, a: V2, b: V2): SegOut {
  const s: SegOut = { ...seg };
  if (s.k === 'line' || s.k === 'arc') {
    s.a = a;
    s.b = b;
  } else if (s.k === 'spline') {
    if (s.pts) s.pts = [a, ...s.pts.slice(1, -1), b];
    if (s.poles) s.poles = [a, ...s.poles.slice(1, -1), b];
  }
  return s;
}
