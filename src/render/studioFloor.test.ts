// The studio floor's triangles: a flat unit disc facing +z whose rim is the 96-gon, tiled without
// gaps or overlaps, and no triangle long and thin (the fan a plain circle geometry makes is
// measured by the same rule and fails it).
import * as THREE from 'three';
import { describe, expect, it } from 'vitest';
import { FLOOR_RIM_POINTS, studioFloorGeometry } from './studioFloor';

/** Each triangle's corners. */
function triangles(g: THREE.BufferGeometry): THREE.Vector3[][] {
  const p = g.getAttribute('position');
  const index = g.index!.array;
  const out: THREE.Vector3[][] = [];
  for (let t = 0; t < index.length; t += 3) {
    out.push([0, 1, 2].map((k) => new THREE.Vector3().fromBufferAttribute(p, index[t + k])));
  }
  return out;
}

/** Signed area seen from +z. */
const area = ([a, b, c]: THREE.Vector3[]) => new THREE.Vector3().crossVectors(b.clone().sub(a), c.clone().sub(a)).z / 2;

/** How long and thin a triangle is: its longest side over its height across that side (2/√3 for an equilateral one). */
function aspect(tri: THREE.Vector3[]): number {
  const longest = Math.max(...[0, 1, 2].map((k) => tri[k].distanceTo(tri[(k + 1) % 3])));
  return longest / ((2 * Math.abs(area(tri))) / longest);
}

const RIM_AREA = (FLOOR_RIM_POINTS / 2) * Math.sin((2 * Math.PI) / FLOOR_RIM_POINTS);
/** the worst the rings make is 2√3, where a ring's corner point meets the one inside it; a fan's slivers reach about 15 */
const MAX_ASPECT = 4;

describe('the studio floor', () => {
  const g = studioFloorGeometry();
  const tris = triangles(g);

  it('is a flat disc facing +z, its rim the 96-gon of radius 1', () => {
    const p = g.getAttribute('position');
    const n = g.getAttribute('normal');
    const radii: number[] = [];
    for (let v = 0; v < p.count; v++) {
      expect([p.getZ(v), n.getX(v), n.getY(v), n.getZ(v)]).toEqual([0, 0, 0, 1]);
      radii.push(Math.hypot(p.getX(v), p.getY(v)));
    }
    expect(Math.max(...radii)).toBeCloseTo(1, 6);
    expect(radii.filter((r) => Math.abs(r - 1) < 1e-6)).toHaveLength(FLOOR_RIM_POINTS);
    expect(g.getAttribute('uv').count).toBe(p.count);
  });

  it('tiles the 96-gon with triangles that all face +z', () => {
    const areas = tris.map(area);
    expect(Math.min(...areas)).toBeGreaterThan(0);
    expect(areas.reduce((a, b) => a + b, 0)).toBeCloseTo(RIM_AREA, 6);
  });

  it.each([
    { name: 'the ringed floor', geometry: g, within: true },
    { name: 'a fan from the centre', geometry: new THREE.CircleGeometry(1, FLOOR_RIM_POINTS), within: false },
  ])('$name: every triangle within the aspect bound is $within', ({ geometry, within }) => {
    const worst = Math.max(...triangles(geometry).map(aspect));
    expect(worst <= MAX_ASPECT).toBe(within);
  });
});
