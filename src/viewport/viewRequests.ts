// What a request to the 3D view does to the scene: fit, look along a selected planar face, or
// turn to a named view. Kept apart from the component so the rules read in one place.
import type { BodyMesh } from '../model/report';
import type { Sel } from '../model/session';
import type { Scene } from './Scene';
import type { Vec3 } from './scene/views';

/** The normal of the first selected planar face, or null when none is selected. */
export function lookAtNormal(selection: readonly Sel[], meshes: readonly BodyMesh[]): Vec3 | null {
  for (const sel of selection) {
    if (sel.kind !== 'face' || sel.body === undefined || sel.index === undefined) continue;
    const face = meshes[sel.body]?.faces[sel.index];
    if (face?.type !== 'plane') continue;
    const n = sel.normal ?? face.dir;
    if (Math.hypot(n[0], n[1], n[2]) > 0) return [n[0], n[1], n[2]];
  }
  return null;
}

/** Carries out one view request; answers an error text for the status line, or null. */
export function applyViewRequest(
  scene: Scene,
  name: string,
  selection: readonly Sel[],
  meshes: readonly BodyMesh[],
): string | null {
  if (name === 'fit') {
    scene.fitAll();
    return null;
  }
  if (name === 'lookAt') {
    const normal = lookAtNormal(selection, meshes);
    if (!normal) return 'Select a planar face first, then Look At';
    scene.setView('custom', true, normal);
    return null;
  }
  scene.setView(name, true);
  return null;
}
