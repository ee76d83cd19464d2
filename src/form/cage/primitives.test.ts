import { describe, expect, it } from 'vitest';
import type { V3 } from '../../model/types';
import { frameOf, isClosed, merge, placeCage, primitive, PRIM_DEFAULTS, type Cage, type PrimKind } from './index';

/** Volume enclosed by the cage's faces split as fans (positive when wound outward). */
function signedVolume(c: Cage): number {
  let v = 0;
  for (const f of c.faces) {
    const a = c.verts[f[0]];
    for (let i = 1; i + 1 < f.length; i++) {
      const b = c.verts[f[i]];
      const d = c.verts[f[i + 1]];
      v +=
        (a[0] * (b[1] * d[2] - b[2] * d[1]) - a[1] * (b[0] * d[2] - b[2] * d[0]) + a[2] * (b[0] * d[1] - b[1] * d[0])) /
        6;
    }
  }
  return v;
}

const prim = (kind: PrimKind, faces?: [number, number, number]) =>
  primitive({ ...PRIM_DEFAULTS[kind], ...(faces ? { faces } : {}) });

describe('primitives', () => {
  it.each([
    ['box', 26, 24],
    ['quadball', 26, 24],
    ['plane', 25, 16],
    ['torus', 32, 32],
  ] as const)('the default %s has %i vertices and %i faces', (kind, verts, faces) => {
    const c = prim(kind);
    expect(c.verts.length).toBe(verts);
    expect(c.faces.length).toBe(faces);
    expect(c.creases).toEqual([]);
  });

  it('puts every quadball vertex on its sphere', () => {
    for (const p of prim('quadball').verts) expect(Math.hypot(...p)).toBeCloseTo(20, 9);
  });

  it.each(['box', 'quadball', 'cylinder', 'sphere', 'torus'] as const)('winds the closed %s outward', (kind) => {
    const c = prim(kind);
    expect(isClosed(c)).toBe(true);
    expect(signedVolume(c)).toBeGreaterThan(0);
  });

  it('caps an odd cylinder with quads and one triangle per end, an even one with quads only', () => {
    const odd = prim('cylinder', [7, 2, 1]);
    const caps = odd.faces.slice(7 * 2);
    expect(caps.map((f) => f.length)).toEqual([4, 4, 4, 3, 4, 4, 4, 3]);
    expect(isClosed(odd)).toBe(true);
    expect(signedVolume(odd)).toBeGreaterThan(0);
    expect(prim('cylinder').faces.every((f) => f.length === 4)).toBe(true);
    expect(isClosed(primitive({ ...PRIM_DEFAULTS.cylinder, caps: false }))).toBe(false);
  });

  it('rounds a sphere up to an even count around and at least two along', () => {
    const s = prim('sphere', [7, 1, 1]);
    // one ring of 8 and two caps of four quads
    expect(s.verts.length).toBe(8 + 2);
    expect(s.faces.length).toBe(8);
    expect(isClosed(s)).toBe(true);
    expect(signedVolume(s)).toBeGreaterThan(0);
  });

  it('places the cage in a frame and merges cages with shifted indices', () => {
    const frame = frameOf({ origin: [10, 0, 0], xDir: [1, 0, 0], normal: [0, 1, 0] });
    const placed = placeCage(prim('box'), frame);
    // local Z (up) goes to world Y on the XZ plane
    const top = placed.verts.filter((p) => Math.abs(p[1] - 20) < 1e-9);
    expect(top.length).toBe(9);
    expect(Math.min(...placed.verts.map((p: V3) => p[0]))).toBeCloseTo(-10, 9);
    const both = merge(placed, prim('box'));
    expect(both.verts.length).toBe(52);
    expect(Math.min(...both.faces.slice(24).flat())).toBe(26);
  });
});
