// Closed meshes from rings of points: consecutive rings joined by quads, the ends closed by fans
// wound against the sides, placed, coloured and finally turned to face outwards.
import type { Mesh, Vec3 } from '../types';
import { signedVolume } from '../ops/measure';
import { flip } from '../ops/move';

export interface RingOptions {
  /** close the first and last ring with a fan round their centroid */
  caps: boolean;
  /** join the last ring back to the first (a torus) */
  wrap?: boolean;
  place: (p: Vec3) => Vec3;
  color: Vec3;
}

export function meshFromRings(rings: readonly Vec3[][], o: RingOptions): Mesh {
  const n = rings[0].length;
  const points: Vec3[] = rings.flat();
  const idx: number[] = [];
  const joins = o.wrap ? rings.length : rings.length - 1;
  for (let r = 0; r < joins; r++) {
    const base = r * n;
    const next = ((r + 1) % rings.length) * n;
    for (let i = 0; i < n; i++) {
      const a = base + i;
      const b = base + ((i + 1) % n);
      const a2 = next + i;
      const b2 = next + ((i + 1) % n);
      idx.push(a, b2, b, a, a2, b2);
    }
  }
  if (o.caps) {
    // the sides use the first ring's edges as b -> a and the last ring's as a' -> b': each cap
    // runs its ring the other way, so that every edge is used once in each direction
    const cap = (ring: number, startCap: boolean) => {
      const c = points.length;
      const centre: Vec3 = [0, 0, 0];
      for (const p of rings[ring]) for (let k = 0; k < 3; k++) centre[k] += p[k] / n;
      points.push(centre);
      for (let i = 0; i < n; i++) {
        const a = ring * n + i;
        const b = ring * n + ((i + 1) % n);
        if (startCap) idx.push(c, a, b);
        else idx.push(c, b, a);
      }
    };
    cap(0, true);
    cap(rings.length - 1, false);
  }
  const positions = new Float32Array(points.length * 3);
  points.forEach((p, i) => positions.set(o.place(p), i * 3));
  const colors = new Float32Array(points.length * 3);
  for (let i = 0; i < points.length; i++) colors.set(o.color, i * 3);
  const mesh: Mesh = { positions, indices: Uint32Array.from(idx), colors };
  return signedVolume(mesh) < 0 ? { ...flip(mesh), colors } : mesh;
}

/** "#rrggbb" (sRGB) as linear r, g, b; an unreadable colour is mid grey. */
export function linearColor(hex: string): Vec3 {
  const m = /^#?([0-9a-f]{6})$/i.exec(hex.trim());
  const v = m ? parseInt(m[1], 16) : 0x808080;
  const lin = (c: number) => {
    const s = c / 255;
    return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  };
  return [lin((v >> 16) & 255), lin((v >> 8) & 255), lin(v & 255)];
}
