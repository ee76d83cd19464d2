// The filled parts of the sketch drawing as three.js objects on the sketch plane: the shaded
// closed profiles (with their holes) and the filled arrowheads of dimensions. Both are drawn over
// the model without depth, the profiles faint and behind the lines.
import * as THREE from 'three';
import type { RegionOut } from '../../../model/types';
import type { Arrow } from '../../dims';

/** The unlit, depth-free fill of profiles and arrowheads. */
export const flatMaterial = (color: number, opacity = 1): THREE.MeshBasicMaterial =>
  new THREE.MeshBasicMaterial({
    color,
    opacity,
    transparent: true,
    depthTest: false,
    depthWrite: false,
    side: THREE.DoubleSide,
    toneMapped: false,
  });

/** One mesh of every region that has an outline of at least three points. */
export function regionMesh(regions: readonly RegionOut[], material: THREE.Material): THREE.Mesh | null {
  const shapes: THREE.Shape[] = [];
  for (const r of regions) {
    const poly = r.poly ?? [];
    if (poly.length < 3) continue;
    const shape = new THREE.Shape(poly.map(([x, y]) => new THREE.Vector2(x, y)));
    for (const h of r.holes ?? []) {
      if (h.length >= 3) shape.holes.push(new THREE.Path(h.map(([x, y]) => new THREE.Vector2(x, y))));
    }
    shapes.push(shape);
  }
  if (!shapes.length) return null;
  const mesh = new THREE.Mesh(new THREE.ShapeGeometry(shapes), material);
  mesh.renderOrder = 4;
  return mesh;
}

/** The filled triangles of arrowheads. */
export function arrowMesh(arrows: readonly Arrow[], material: THREE.Material): THREE.Mesh | null {
  if (!arrows.length) return null;
  const pos: number[] = [];
  for (const a of arrows) for (const p of a) pos.push(p[0], p[1], 0);
  const g = new THREE.BufferGeometry();
  g.setAttribute('position', new THREE.Float32BufferAttribute(pos, 3));
  const mesh = new THREE.Mesh(g, material);
  mesh.renderOrder = 6;
  return mesh;
}

/** Frees the geometry and any material an object owns (`shared` ones are kept). */
export function disposeOwned(o: THREE.Object3D, shared: (m: THREE.Material) => boolean): void {
  const m = o as THREE.Mesh;
  m.geometry?.dispose();
  const mats = Array.isArray(m.material) ? m.material : m.material ? [m.material] : [];
  for (const mat of mats) if (!shared(mat)) mat.dispose();
}
