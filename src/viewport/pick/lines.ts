// Screen-width lines and round dots for the view's overlays: line widths and dot sizes in pixels,
// not tone-mapped, optionally drawn over everything. Line materials need the view's size, which
// `followSize` hands them at every frame.
import * as THREE from 'three';
import { LineMaterial } from 'three/examples/jsm/lines/LineMaterial.js';
import { LineSegments2 } from 'three/examples/jsm/lines/LineSegments2.js';
import { LineSegmentsGeometry } from 'three/examples/jsm/lines/LineSegmentsGeometry.js';
import type { V3 } from '../../model/types';

/** Drawn after the scene's own objects, so "over everything" stays on top. */
export const OVERLAY_ORDER = 10;

export interface LineLook {
  /** pixels */
  width: number;
  color: number;
  opacity?: number;
  dashed?: boolean;
  /** false: drawn over everything */
  depthTest?: boolean;
}

/** A screen-width line through segment end points (x, y, z of both ends per segment). */
export function screenLine(segments: readonly number[] | Float32Array, look: LineLook): LineSegments2 {
  const geometry = new LineSegmentsGeometry().setPositions(Array.from(segments));
  const material = new LineMaterial({
    color: look.color,
    linewidth: look.width,
    transparent: true,
    opacity: look.opacity ?? 1,
    dashed: !!look.dashed,
    dashSize: 2,
    gapSize: 1.5,
    depthTest: look.depthTest ?? true,
    depthWrite: false,
    toneMapped: false,
  });
  const line = new LineSegments2(geometry, material);
  if (look.dashed) line.computeLineDistances();
  if (look.depthTest === false) line.renderOrder = OVERLAY_ORDER;
  return line;
}

let dotTexture: THREE.DataTexture | null = null;

/** A white disc on transparent ground, the shape of every dot. */
function disc(): THREE.DataTexture {
  if (dotTexture) return dotTexture;
  const n = 32;
  const data = new Uint8Array(n * n * 4);
  for (let y = 0; y < n; y++) {
    for (let x = 0; x < n; x++) {
      const r = Math.hypot(x + 0.5 - n / 2, y + 0.5 - n / 2) / (n / 2);
      const i = (y * n + x) * 4;
      data.set([255, 255, 255, Math.round(255 * Math.min(1, Math.max(0, (1 - r) * n * 0.5)))], i);
    }
  }
  dotTexture = new THREE.DataTexture(data, n, n);
  dotTexture.needsUpdate = true;
  return dotTexture;
}

/** Round dots of a size in pixels, in one colour or one colour per point, over everything. */
export function dots(
  points: readonly V3[],
  sizePx: number,
  colors: number | readonly number[],
  pixelRatio: number,
): THREE.Points {
  const geometry = new THREE.BufferGeometry();
  geometry.setAttribute('position', new THREE.Float32BufferAttribute(points.flat(), 3));
  const perPoint = Array.isArray(colors);
  if (perPoint) {
    const c = new THREE.Color();
    const rgb = (colors as readonly number[]).flatMap((hex) => c.setHex(hex).toArray());
    geometry.setAttribute('color', new THREE.Float32BufferAttribute(rgb, 3));
  }
  const material = new THREE.PointsMaterial({
    size: sizePx * pixelRatio,
    sizeAttenuation: false,
    color: perPoint ? 0xffffff : (colors as number),
    vertexColors: perPoint,
    map: disc(),
    transparent: true,
    alphaTest: 0.05,
    depthTest: false,
    depthWrite: false,
    toneMapped: false,
  });
  const p = new THREE.Points(geometry, material);
  p.renderOrder = OVERLAY_ORDER + 1;
  return p;
}

/** Line materials under `root` take the view's size in CSS pixels. */
export function followSize(root: THREE.Object3D, width: number, height: number): void {
  root.traverse((o) => {
    const m = (o as THREE.Mesh).material;
    if (m instanceof LineMaterial) m.resolution.set(width, height);
  });
}

/** Disposes the geometries and materials under `root`, leaving shared attributes to their owners. */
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
