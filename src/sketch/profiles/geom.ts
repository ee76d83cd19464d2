// The solved curves of a sketch as they are stored and sent to the service: one record per
// entity, in entity order. Points tied by a coincident constraint are written at one place when
// they already lie within the vertex merge tolerance: the solver accepts a solution whose
// residuals square-sum below 1e-10 (ends up to 1e-5 apart), while the service joins curve ends
// only within 1e-6 and the kernel within its vertex tolerance, so a sketch that looks closed is
// written closed.
import type { GeomOut, SketchData, V2 } from '../../model/types';
import { closeSpline, splinePoles } from '../../model/curves/spline';

/** Two ends closer than this in both coordinates are one vertex. */
export const MERGE = 1e-4;

/** The coordinates by point id, with coincident points written at one place. */
function pointTable(s: SketchData): Map<string, V2> {
  const at = new Map<string, V2>();
  for (const p of s.points) if (!at.has(p.id)) at.set(p.id, [p.x, p.y]);
  const parent = new Map<string, string>();
  const find = (id: string): string => {
    let r = id;
    while (parent.has(r)) r = parent.get(r)!;
    return r;
  };
  const order = new Map(s.points.map((p, i) => [p.id, i]));
  for (const c of s.constraints) {
    if (c.kind !== 'coincident' || c.driven || c.refs.length < 2) continue;
    const [a, b] = c.refs;
    const pa = at.get(a);
    const pb = at.get(b);
    if (!pa || !pb || Math.abs(pa[0] - pb[0]) >= MERGE || Math.abs(pa[1] - pb[1]) >= MERGE) continue;
    const ra = find(a);
    const rb = find(b);
    if (ra === rb) continue;
    // the point listed first gives the place
    if (order.get(ra)! < order.get(rb)!) parent.set(rb, ra);
    else parent.set(ra, rb);
  }
  const out = new Map<string, V2>();
  for (const [id, p] of at) out.set(id, at.get(find(id)) ?? p);
  return out;
}

/** One `GeomOut` per entity, in entity order. Throws on an entity that names a missing point. */
export function sketchGeom(s: SketchData): GeomOut[] {
  const table = pointTable(s);
  return s.entities.map((e): GeomOut => {
    const p = (id: string): V2 => {
      const q = table.get(id);
      if (!q) throw new Error(`${e.kind} ${e.id} names a missing point ${id}`);
      return [q[0], q[1]];
    };
    const construction = !!e.construction;
    switch (e.kind) {
      case 'line': {
        const g: GeomOut = { id: e.id, k: 'line', a: p(e.p1), b: p(e.p2), construction };
        if (e.centerline) g.axis = true;
        return g;
      }
      case 'circle':
        return { id: e.id, k: 'circle', c: p(e.c), r: e.r, construction };
      case 'arc': {
        const c = p(e.c);
        const a = p(e.p1);
        return { id: e.id, k: 'arc', c, a, b: p(e.p2), r: Math.hypot(a[0] - c[0], a[1] - c[1]), construction };
      }
      case 'point':
        return { id: e.id, k: 'point', a: p(e.p), center: !!e.center, construction };
      case 'ellipse':
        return { id: e.id, k: 'ellipse', c: p(e.c), r: e.r1, r2: e.r2, rot: e.rot, construction };
      case 'spline': {
        const pts = closeSpline(e.pts.map(p));
        const g: GeomOut = { id: e.id, k: 'spline', pts, construction };
        if (e.tangents?.some((t) => t)) g.poles = splinePoles(pts, e.tangents);
        return g;
      }
      case 'text':
        return { id: e.id, k: 'text', a: p(e.p), r: e.size, text: e.text, construction };
      default:
        throw new Error(`unknown entity kind ${(e as { kind: unknown }).kind}`);
    }
  });
}
