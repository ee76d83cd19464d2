// The geometry the studio draws and traces for a body: the body's own index, positions and
// normals, shared and not copied, plus a blank tangent. Bodies come without texture coordinates;
// the path tracer fills those with zeros and, finding no tangent, would then derive tangents from
// them over every triangle, which costs about a quarter of its hierarchy build and yields nothing
// (no studio material has a normal map, and the tracer skips a zero tangent). Freeing it frees
// only what it added, never the body's buffers, which the modelling view keeps drawing.
import * as THREE from 'three';

/** The attributes a studio geometry borrows from its body. */
const BORROWED = ['position', 'normal', 'tangent', 'uv', 'color'] as const;

/** The studio's geometry over `body`'s buffers. */
export function studioGeometry(body: THREE.BufferGeometry): THREE.BufferGeometry {
  const g = new THREE.BufferGeometry();
  g.setIndex(body.index);
  for (const name of BORROWED) {
    const a = body.getAttribute(name);
    if (a) g.setAttribute(name, a);
  }
  if (!g.getAttribute('tangent')) {
    const count = g.getAttribute('position')?.count ?? 0;
    g.setAttribute('tangent', new THREE.BufferAttribute(new Float32Array(count * 4), 4));
  }
  g.groups = body.groups.map((group) => ({ ...group }));
  if (!body.boundingBox) body.computeBoundingBox();
  if (!body.boundingSphere) body.computeBoundingSphere();
  g.boundingBox = body.boundingBox!.clone();
  g.boundingSphere = body.boundingSphere!.clone();
  return g;
}

/**
 * Frees a studio geometry: its own blank tangent and the renderer's record of it. The borrowed
 * buffers are taken off first, as freeing a geometry also frees the GPU copies of its attributes.
 */
export function disposeStudioGeometry(g: THREE.BufferGeometry, body: THREE.BufferGeometry): void {
  if (g.index && g.index === body.index) g.setIndex(null);
  for (const name of Object.keys(g.attributes)) {
    if (g.getAttribute(name) === body.getAttribute(name)) g.deleteAttribute(name);
  }
  g.dispose();
}
