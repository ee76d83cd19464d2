// Keeping features on the same areas after a sketch edit renumbers its profiles, and picking the
// profile under a point.
import type { RegionOut, V2 } from '../../model/types';
import { pointInPoly } from '../../model/curves/sampling';

/** Inside the region's outline and outside all of its holes. */
export function insideRegion(p: V2, r: RegionOut): boolean {
  return !!r.poly && pointInPoly(p, r.poly) && !(r.holes ?? []).some((h) => pointInPoly(p, h));
}

/**
 * A point inside the region: the mean of its outline's points when that is inside, else the
 * inside point nearest that mean on a 40 × 40 grid over the outline's box; null when none is.
 */
export function interiorPoint(r: RegionOut): V2 | null {
  const poly = r.poly;
  if (!poly || poly.length === 0) return null;
  const mean: V2 = [poly.reduce((s, p) => s + p[0], 0) / poly.length, poly.reduce((s, p) => s + p[1], 0) / poly.length];
  if (insideRegion(mean, r)) return mean;
  const xs = poly.map((p) => p[0]);
  const ys = poly.map((p) => p[1]);
  const [x0, x1, y0, y1] = [Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)];
  let best: V2 | null = null;
  let bestD = Infinity;
  for (let i = 1; i < 40; i++) {
    for (let j = 1; j < 40; j++) {
      const p: V2 = [x0 + ((x1 - x0) * i) / 40, y0 + ((y1 - y0) * j) / 40];
      const d = Math.hypot(p[0] - mean[0], p[1] - mean[1]);
      if (d < bestD && insideRegion(p, r)) {
        best = p;
        bestD = d;
      }
    }
  }
  return best;
}

/**
 * For each old region, the sorted indices of the new regions that cover the same area. A new
 * island inside an old region that was no island is left out unless it is that same region (a
 * disc drawn inside the picked plate becomes a hole of it, not a part of it).
 */
export function remapRegions(oldRegions: readonly RegionOut[], newRegions: readonly RegionOut[]): number[][] {
  const inner = newRegions.map(interiorPoint);
  return oldRegions.map((o) => {
    if (!o.poly) return [];
    const oldArea = Math.abs(o.area ?? 0);
    const out: number[] = [];
    newRegions.forEach((n, i) => {
      const p = inner[i];
      if (!p || !insideRegion(p, o)) return;
      if (n.island && !o.island && Math.abs(Math.abs(n.area ?? 0) - oldArea) > 1e-6 * Math.max(1, oldArea)) return;
      out.push(i);
    });
    return out;
  });
}

/** The index of the smallest region whose outline holds the point and none of whose holes does; −1 when none. */
export function regionAt(regions: readonly RegionOut[], p: V2): number {
  let best = -1;
  regions.forEach((r, i) => {
    if (!insideRegion(p, r)) return;
    if (best < 0 || Math.abs(r.area ?? 0) < Math.abs(regions[best].area ?? 0)) best = i;
  });
  return best;
}
