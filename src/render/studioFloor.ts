// The studio floor's geometry: a flat unit disc facing +z, its rim a 96-gon, laid as rings of
// nearly equilateral triangles (ring i of 16 has 6·i points) rather than as a fan of slivers from
// the centre, so that no triangle is long and thin: the path tracer's hits and the raster's
// interpolation behave alike over the whole floor. The studio scales it to the floor's radius.
import * as THREE from 'three';

/** The points on the rim; each ring inward has six fewer. */
export const FLOOR_RIM_POINTS = 96;
const RINGS = FLOOR_RIM_POINTS / 6;

/** The unit floor disc in the xy plane, normals +z, texture coordinates over its square. */
export function studioFloorGeometry(): THREE.BufferGeometry {
  const positions: number[] = [0, 0, 0];
  /** the first vertex of each ring, ring 0 being the centre */
  const first: number[] = [0];
  for (let ring = 1; ring <= RINGS; ring++) {
    first.push(positions.length / 3);
    const r = ring / RINGS;
    for (let k = 0; k < 6 * ring; k++) {
      const a = (2 * Math.PI * k) / (6 * ring);
      positions.push(r * Math.cos(a), r * Math.sin(a), 0);
    }
  }
  const index: number[] = [];
  for (let ring = 1; ring <= RINGS; ring++) {
    // walk the inner and the outer ring together by angle, each step closing a triangle on the
    // ring whose next point comes first (counter-clockwise seen from +z)
    const nIn = Math.max(1, 6 * (ring - 1));
    const nOut = 6 * ring;
    const inner = (k: number) => (ring === 1 ? 0 : first[ring - 1] + (k % nIn));
    const outer = (k: number) => first[ring] + (k % nOut);
    let i = 0;
    let o = 0;
    while (i < (ring === 1 ? 0 : nIn) || o < nOut) {
      const takeOuter = ring === 1 || i >= nIn || (o < nOut && (o + 1) / nOut <= (i + 1) / nIn);
      if (takeOuter) {
        index.push(inner(i), outer(o), outer(o + 1));
        o++;
      } else {
        index.push(inner(i), outer(o), inner(i + 1));
        i++;
      }
    }
  }
  const g = new THREE.BufferGeometry();
  g.setIndex(index);
  g.setAttribute('position', new THREE.Float32BufferAttribute(positions, 3));
  const count = positions.length / 3;
  g.setAttribute('normal', new THREE.Float32BufferAttribute(new Array(count).fill([0, 0, 1]).flat(), 3));
  const uv: number[] = [];
  for (let v = 0; v < count; v++) uv.push((positions[3 * v] + 1) / 2, (positions[3 * v + 1] + 1) / 2);
  g.setAttribute('uv', new THREE.Float32BufferAttribute(uv, 2));
  return g;
}
