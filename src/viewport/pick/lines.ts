// What the picking overlays share: the drawing order that keeps "over everything" on top, the
// screen-width line maker the scene hands them, and disposal that leaves borrowed buffers alone.
import type * as THREE from 'three';
import type { LineStyle } from '../scene/fatLines';

/** Drawn after the scene's own objects, so "over everything" stays on top. */
export const OVERLAY_ORDER = 10;

/** Makes a screen-width line through segment end points (x, y, z of both ends per segment). */
export type LineMaker = (segments: ArrayLike<number>, style: LineStyle) => THREE.Object3D;

/** Disposes the geometries and materials under `root`, leaving borrowed position buffers to their owners. */
export function disposeOverlay(root: THREE.Object3D): void {
  root.traverse((o) => {
    const mesh = o as THREE.Mesh;
    if (mesh.geometry) {
      if (mesh.userData.sharedPosition) mesh.geometry.deleteAttribute('position');
      mesh.geometry.dispose();
    }
    const m = mesh.material as THREE.Material | THREE.Material[] | undefined;
    if (Array.isArray(m)) m.forEach((x) => x.dispose());
    else m?.dispose();
  });
  root.clear();
}
