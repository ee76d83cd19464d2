// A closed mesh lofted through the closed profiles of sketches, in the order given. Every section
// is turned the same way as the first, starts at its lowest point and is resampled at equal arc
// length steps, so that sections drawn in opposite directions join without a twist.
import type { SketchFeature, V2 } from '../../model/types';
import type { Mesh, Vec3 } from '../types';
import { linearColor, meshFromRings } from './rings';

const sub = (a: Vec3, b: Vec3): Vec3 => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
const cross = (a: Vec3, b: Vec3): Vec3 => [
  a[1] * b[2] - a[2] * b[1],
  a[2] * b[0] - a[0] * b[2],
  a[0] * b[1] - a[1] * b[0],
];

function polygonArea(poly: readonly V2[]): number {
  let s = 0;
  for (let i = 0; i < poly.length; i++) {
    const a = poly[i];
    const b = poly[(i + 1) % poly.length];
    s += a[0] * b[1] - b[0] * a[1];
  }
  return Math.abs(s) / 2;
}

/** The outer polygon of the sketch's largest region that is not an island, in world coordinates. */
export function sketchSection(sketch: SketchFeature): Vec3[] | null {
  if (!sketch.plane) return null;
  const regions = (sketch.regions ?? []).filter((r) => !r.island && r.poly && r.poly.length >= 3);
  if (!regions.length) return null;
  const best = regions.reduce((a, b) => ((b.area ?? polygonArea(b.poly!)) > (a.area ?? polygonArea(a.poly!)) ? b : a));
  const { origin, xDir, normal } = sketch.plane;
  const yDir = cross(normal, xDir);
  return best.poly!.map(([x, y]) => [0, 1, 2].map((k) => origin[k] + x * xDir[k] + y * yDir[k]) as Vec3);
}

function orientation(poly: readonly Vec3[]): Vec3 {
  const c: Vec3 = [0, 0, 0];
  for (const p of poly) for (let k = 0; k < 3; k++) c[k] += p[k] / poly.length;
  const o: Vec3 = [0, 0, 0];
  for (let i = 0; i < poly.length; i++) {
    const n = cross(sub(poly[i], c), sub(poly[(i + 1) % poly.length], c));
    for (let k = 0; k < 3; k++) o[k] += n[k];
  }
  return o;
}

function startAtLowest(poly: Vec3[]): Vec3[] {
  let low = 0;
  for (let i = 1; i < poly.length; i++) if (poly[i][1] < poly[low][1] - 1e-9) low = i;
  return [...poly.slice(low), ...poly.slice(0, low)];
}

/** n points at equal arc-length steps round the closed polygon, from its first point. */
export function resample(poly: readonly Vec3[], n: number): Vec3[] {
  const lengths = poly.map((p, i) => Math.hypot(...sub(poly[(i + 1) % poly.length], p)));
  const total = lengths.reduce((a, b) => a + b, 0);
  const out: Vec3[] = [];
  let edge = 0;
  let walked = 0;
  for (let k = 0; k < n; k++) {
    const at = (total * k) / n;
    while (edge < poly.length - 1 && walked + lengths[edge] < at) walked += lengths[edge++];
    const t = lengths[edge] > 0 ? (at - walked) / lengths[edge] : 0;
    const a = poly[edge];
    const b = poly[(edge + 1) % poly.length];
    out.push([a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])]);
  }
  return out;
}

/** Lofts through the sections in order; fewer than two usable ones fail. */
export function loftPolygons(sections: Vec3[][], samples: number, color: string): Mesh {
  if (sections.length < 2) throw new Error('pick at least two sketches with a closed profile');
  const n = Math.max(8, Math.round(samples));
  const first = orientation(sections[0]);
  const rings = sections.map((s) => {
    const o = orientation(s);
    const turned = o[0] * first[0] + o[1] * first[1] + o[2] * first[2] < 0 ? [...s].reverse() : s;
    return resample(startAtLowest(turned), n);
  });
  return meshFromRings(rings, { caps: true, place: (p) => p, color: linearColor(color) });
}

export function loftSections(sketches: readonly SketchFeature[], samples: number, color: string): Mesh {
  const sections = sketches.map(sketchSection).filter((s): s is Vec3[] => s !== null);
  return loftPolygons(sections, samples, color);
}
