// Offset: parallel copies of the selected lines, arcs and circles at a distance, outwards from
// the selection's centre for a positive distance. Corners where two offset lines meet stay sharp.
import type { SkArc, SkCircle, SkLine, V2 } from '../../model/types';
import { add, cross, dist, dot, mul, sub, unit } from './geom';
import type { SketchWork } from './work';

/** Lines whose directions differ by less than this (sine of the angle) count as parallel. */
const PARALLEL_SIN = 1e-6;

interface LineMove {
  a: V2;
  b: V2;
}

/** Where two offset lines meet, or null when they are (nearly) parallel. */
function meet(l1: LineMove, l2: LineMove): V2 | null {
  const d1 = sub(l1.b, l1.a);
  const d2 = sub(l2.b, l2.a);
  const cr = cross(d1, d2);
  if (Math.abs(cr) <= PARALLEL_SIN * Math.hypot(...d1) * Math.hypot(...d2)) return null;
  return add(l1.a, mul(d1, cross(sub(l2.a, l1.a), d2) / cr));
}

export function offset(w: SketchWork, ids: string[], d: number): boolean {
  const sel = ids
    .map((id) => w.entity(id))
    .filter(
      (e): e is SkLine | SkArc | SkCircle => !!e && (e.kind === 'line' || e.kind === 'arc' || e.kind === 'circle'),
    );
  if (sel.length === 0) return false;
  const refs: V2[] = [];
  for (const e of sel) {
    if (e.kind === 'line') refs.push(w.at(e.p1), w.at(e.p2));
    else refs.push(w.at(e.c));
  }
  const centroid: V2 = mul(
    refs.reduce((s, p) => add(s, p), [0, 0] as V2),
    1 / refs.length,
  );

  const proposals = new Map<string, V2[]>();
  const lineProps = new Map<string, LineMove[]>();
  const propose = (id: string, p: V2, ln?: LineMove): void => {
    proposals.set(id, [...(proposals.get(id) ?? []), p]);
    if (ln) lineProps.set(id, [...(lineProps.get(id) ?? []), ln]);
  };
  const radii = new Map<string, number>();
  for (const e of sel) {
    if (e.kind === 'line') {
      const a = w.at(e.p1);
      const b = w.at(e.p2);
      let n = unit([-(b[1] - a[1]), b[0] - a[0]]);
      if (dot(n, sub(mul(add(a, b), 0.5), centroid)) < 0) n = mul(n, -1);
      const mv = { a: add(a, mul(n, d)), b: add(b, mul(n, d)) };
      propose(e.p1, mv.a, mv);
      propose(e.p2, mv.b, mv);
      continue;
    }
    const c = w.at(e.c);
    const r = e.kind === 'circle' ? e.r : dist(c, w.at(e.p1));
    let grows = e.kind === 'circle' || dist(c, centroid) < 1e-9;
    if (!grows && e.kind === 'arc') {
      const mid = sub(mul(add(w.at(e.p1), w.at(e.p2)), 0.5), c);
      grows = dot(mid, sub(c, centroid)) >= -1e-9;
    }
    const nr = r + (grows ? d : -d);
    if (nr <= 0) return false;
    radii.set(e.id, nr);
    if (e.kind === 'arc') {
      for (const pid of [e.p1, e.p2]) propose(pid, add(c, mul(unit(sub(w.at(pid), c)), nr)));
    }
  }

  const moved = new Map<string, string>();
  const newPoint = (id: string): string => {
    const known = moved.get(id);
    if (known) return known;
    const ps = proposals.get(id)!;
    const lines = lineProps.get(id) ?? [];
    const sharp = ps.length === 2 && lines.length === 2 ? meet(lines[0], lines[1]) : null;
    const p =
      sharp ??
      mul(
        ps.reduce((s, q) => add(s, q), [0, 0] as V2),
        1 / ps.length,
      );
    const nid = w.addPoint(p);
    moved.set(id, nid);
    return nid;
  };
  for (const e of sel) {
    const flag = e.construction ? { construction: true } : {};
    if (e.kind === 'line') {
      w.sk.entities.push({ id: w.mk('l'), kind: 'line', p1: newPoint(e.p1), p2: newPoint(e.p2), ...flag });
    } else if (e.kind === 'arc') {
      w.sk.entities.push({ id: w.mk('a'), kind: 'arc', c: e.c, p1: newPoint(e.p1), p2: newPoint(e.p2), ...flag });
    } else if (e.kind === 'circle') {
      w.sk.entities.push({ id: w.mk('ci'), kind: 'circle', c: e.c, r: radii.get(e.id)!, ...flag });
    }
  }
  return true;
}
