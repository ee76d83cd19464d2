// Which points Auto Constrain merges: pairs of distinct points lying within a tolerance, never two
// points of one entity (that would collapse a short line or an arc onto its centre), never the
// origin or a fixed point into another fixed point lying apart.
import type { SketchData } from '../../model/types';
import { pointsOf } from './work';

/** Pairs [keep, drop] among `candidates` lying within `tol` of each other, nearest first. */
export function autoMergePairs(sk: SketchData, candidates: string[], tol: number): [string, string][] {
  const pts = new Map(sk.points.map((p) => [p.id, p]));
  const owners = new Map<string, Set<string>>();
  for (const e of sk.entities) {
    for (const p of pointsOf(e)) {
      if (!owners.has(p)) owners.set(p, new Set());
      owners.get(p)!.add(e.id);
    }
  }
  const sameEntity = (a: string, b: string): boolean => {
    const oa = owners.get(a);
    const ob = owners.get(b);
    return !!oa && !!ob && [...oa].some((e) => ob.has(e));
  };
  const anchored = (id: string): boolean => id === 'o' || !!pts.get(id)?.fixed;
  const ids = [...new Set(candidates)].filter((id) => pts.has(id));
  const pairs: { a: string; b: string; d: number }[] = [];
  for (let i = 0; i < ids.length; i++) {
    for (let j = i + 1; j < ids.length; j++) {
      const p = pts.get(ids[i])!;
      const q = pts.get(ids[j])!;
      const d = Math.hypot(p.x - q.x, p.y - q.y);
      if (d > tol || sameEntity(ids[i], ids[j])) continue;
      if (anchored(ids[i]) && anchored(ids[j]) && d > 1e-9) continue;
      pairs.push({ a: ids[i], b: ids[j], d });
    }
  }
  pairs.sort((x, y) => x.d - y.d);
  const gone = new Set<string>();
  const out: [string, string][] = [];
  for (const { a, b } of pairs) {
    if (gone.has(a) || gone.has(b)) continue;
    const [keep, drop] = anchored(b) && !anchored(a) ? [b, a] : [a, b];
    out.push([keep, drop]);
    gone.add(drop);
  }
  return out;
}
