// Corners of two lines cut back for a fillet or a chamfer. The cut keeps the sketch's sizes: a
// length dimension becomes the distance from the line's far end to the other line, dimensions to
// the corner move to the nearer new point with the value they measure now, and a corner that
// anchors other geometry stays as a virtual sharp that both lines still pass through.
import type { SkConstraint, SkLine, V2 } from '../../model/types';
import { add, cross, dist, dot, len, mul, sub, unit } from './geom';
import { filletCurves } from './filletCurves';
import type { SketchWork } from './work';

/** The two lines of a corner, each with its direction away from the corner and its length. */
export interface Corner {
  P: string;
  at: V2;
  lines: [SkLine, SkLine];
  u: [V2, V2];
  L: [number, number];
  theta: number;
}

/** The far end of a line from the corner point. */
export const farEnd = (l: SkLine, P: string): string => (l.p1 === P ? l.p2 : l.p1);

export function corner(w: SketchWork, P: string): Corner | null {
  let lines = w.sk.entities.filter((e): e is SkLine => e.kind === 'line' && (e.p1 === P || e.p2 === P));
  if (lines.length !== 2) lines = lines.filter((l) => !l.construction);
  if (lines.length !== 2) return null;
  const at = w.at(P);
  const v1 = sub(w.at(farEnd(lines[0], P)), at);
  const v2 = sub(w.at(farEnd(lines[1], P)), at);
  const L: [number, number] = [len(v1), len(v2)];
  if (L[0] === 0 || L[1] === 0) return null;
  const u: [V2, V2] = [unit(v1), unit(v2)];
  const theta = Math.acos(Math.max(-1, Math.min(1, dot(u[0], u[1]))));
  if (theta < 1e-3 || theta > Math.PI - 1e-3) return null;
  return { P, at, lines: [lines[0], lines[1]], u, L, theta };
}

const isLength = (c: SkConstraint, id: string): boolean =>
  c.kind === 'distance' && c.refs.length === 1 && c.refs[0] === id && c.value !== undefined;

/** Cuts the corner back to `t1` on the first line and `t2` on the second; answers the new point ids. */
export function cutCorner(w: SketchWork, k: Corner, t1: V2, t2: V2): [string, string] {
  const { P, lines, u } = k;
  const sin = Math.sin(k.theta);
  // 1. lengths become distances from the far end to the other line, or go when that is ill-posed
  const drop = new Set<string>();
  for (let i = 0; i < 2; i++) {
    const line = lines[i];
    const other = lines[1 - i];
    for (const c of w.sk.constraints) {
      if (!isLength(c, line.id)) continue;
      if (sin > 0.05) {
        c.refs = [farEnd(line, P), other.id];
        c.value = c.value! * sin;
        delete c.expr;
        delete c.exprUnit;
      } else drop.add(c.id);
    }
  }
  w.sk.constraints = w.sk.constraints.filter((c) => !drop.has(c.id));

  // 2. new points replace P in the lines
  const n1 = w.addPoint(t1);
  const n2 = w.addPoint(t2);
  const news: [string, string] = [n1, n2];
  lines.forEach((l, i) => {
    if (l.p1 === P) l.p1 = news[i];
    else l.p2 = news[i];
  });

  // 3. dimensions on P move to the more natural new point
  const lineOf = (id: string): SkLine | undefined => {
    const e = w.entity(id);
    return e?.kind === 'line' ? e : undefined;
  };
  for (const c of w.sk.constraints) {
    const slot = c.refs.indexOf(P);
    if (slot < 0 || c.value === undefined) continue;
    if (c.kind !== 'distance' && c.kind !== 'hDistance' && c.kind !== 'vDistance') continue;
    const otherRef = c.refs[1 - slot];
    let pick: number;
    const toLine = c.kind === 'distance' ? lineOf(otherRef) : undefined;
    if (c.kind === 'hDistance') pick = Math.abs(u[0][1]) >= Math.abs(u[1][1]) ? 0 : 1;
    else if (c.kind === 'vDistance') pick = Math.abs(u[0][0]) >= Math.abs(u[1][0]) ? 0 : 1;
    else if (toLine) {
      const d = unit(sub(w.at(toLine.p2), w.at(toLine.p1)));
      pick = Math.abs(dot(u[0], d)) >= Math.abs(dot(u[1], d)) ? 0 : 1;
    } else {
      const d = unit(sub(w.centreOf(otherRef), k.at));
      pick = Math.abs(dot(u[0], d)) <= Math.abs(dot(u[1], d)) ? 0 : 1;
    }
    c.refs[slot] = news[pick];
    const np = pick === 0 ? t1 : t2;
    const a = slot === 0 ? np : w.centreOf(c.refs[0]);
    const b = slot === 1 ? np : w.centreOf(c.refs[1]);
    if (c.kind === 'hDistance') c.value = (b[0] - a[0]) * (c.s ?? 1);
    else if (c.kind === 'vDistance') c.value = (b[1] - a[1]) * (c.s ?? 1);
    else if (toLine) {
      const la = w.at(toLine.p1);
      const d = sub(w.at(toLine.p2), la);
      c.value = Math.abs(cross(d, sub(np, la))) / (len(d) || 1);
    } else c.value = dist(a, b);
    delete c.expr;
    delete c.exprUnit;
  }

  // 4. a corner that anchors something stays as a virtual sharp on both lines
  const pt = w.point(P);
  const tied = w.sk.constraints
    .filter((c) => c.kind === 'coincident' && c.refs.includes(P))
    .map((c) => c.refs.find((r) => r !== P)!)
    .filter((id) => !!w.point(id));
  const anchors = P === 'o' || pt?.fixed ? [P, ...tied] : tied;
  for (const a of new Set(anchors)) {
    for (const l of lines) w.addConstraint({ kind: 'pointOnLine', refs: [a, l.id] });
  }
  if (pt?.fixed && P !== 'o' && !w.sk.entities.some((e) => e.kind === 'point' && e.p === P)) {
    w.sk.entities.push({ id: w.mk('pt'), kind: 'point', p: P, construction: true });
  }
  return news;
}

/**
 * A line cut back to (nearly) nothing is removed, its new point merged into its far end, so a
 * fillet or chamfer that takes a whole line leaves no line shorter than 1e-6.
 */
function dropStubs(w: SketchWork, k: Corner, news: [string, string]): [string, string] {
  return news.map((id, i) => {
    const far = farEnd(k.lines[i], id);
    if (dist(w.at(id), w.at(far)) >= 1e-6) return id;
    w.removeEntity(k.lines[i].id);
    w.mergePoints(far, id);
    return w.point(far) ? far : id;
  }) as [string, string];
}

export function fillet(w: SketchWork, P: string, r: number): boolean {
  if (!(r > 0)) return false;
  const k = corner(w, P);
  if (!k) return filletCurves(w, P, r);
  const half = k.theta / 2;
  const dTan = r / Math.tan(half);
  if (dTan > k.L[0] + 1e-9 || dTan > k.L[1] + 1e-9) return false;
  const t1 = add(k.at, mul(k.u[0], dTan));
  const t2 = add(k.at, mul(k.u[1], dTan));
  const c = add(k.at, mul(unit(add(k.u[0], k.u[1])), r / Math.sin(half)));
  const [n1, n2] = dropStubs(w, k, cutCorner(w, k, t1, t2));
  const cid = w.addPoint(c);
  const ccw = cross(sub(t1, c), sub(t2, c)) > 0;
  const arcId = w.mk('a');
  w.sk.entities.push({ id: arcId, kind: 'arc', c: cid, p1: ccw ? n1 : n2, p2: ccw ? n2 : n1 });
  for (const l of k.lines) if (w.entity(l.id)) w.addConstraint({ kind: 'tangent', refs: [arcId, l.id] });
  w.addConstraint({ kind: 'radius', refs: [arcId], value: r });
  w.clean();
  return true;
}

export function chamfer(w: SketchWork, P: string, d1: number, d2 = d1, along?: string): boolean {
  const k0 = corner(w, P);
  if (!k0) return false;
  const k: Corner =
    along && k0.lines[1].id === along
      ? { ...k0, lines: [k0.lines[1], k0.lines[0]], u: [k0.u[1], k0.u[0]], L: [k0.L[1], k0.L[0]] }
      : k0;
  if (!(d1 > 0 && d2 > 0) || d1 > k.L[0] + 1e-9 || d2 > k.L[1] + 1e-9) return false;
  const [n1, n2] = dropStubs(w, k, cutCorner(w, k, add(k.at, mul(k.u[0], d1)), add(k.at, mul(k.u[1], d2))));
  w.sk.entities.push({ id: w.mk('l'), kind: 'line', p1: n1, p2: n2 });
  w.clean();
  return true;
}
