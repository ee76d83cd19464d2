// Screen-width lines: line materials whose width is in pixels, and the registry that keeps every
// live one at the view's resolution. A material leaves the registry when it is disposed, so no
// material that is still drawn ever misses a resize.
import * as THREE from 'three';
import { LineMaterial } from 'three/examples/jsm/lines/LineMaterial.js';
import { LineSegments2 } from 'three/examples/jsm/lines/LineSegments2.js';
import { LineSegmentsGeometry } from 'three/examples/jsm/lines/LineSegmentsGeometry.js';

export interface LineStyle {
  color: number;
  /** pixels */
  width: number;
  dashed?: boolean;
  opacity?: number;
  depthTest?: boolean;
}

/** Dash and gap length of dashed lines, in world units. */
export const DASH = 2;
export const GAP = 1.5;

export class LineMaterials {
  private readonly live = new Set<LineMaterial>();
  private readonly resolution = new THREE.Vector2(1, 1);

  /** A line material of `style`, kept at the view's resolution until it is disposed. */
  make(style: LineStyle): LineMaterial {
    const opacity = style.opacity ?? 1;
    const m = new LineMaterial({
      color: style.color,
      linewidth: style.width,
      dashed: !!style.dashed,
      dashSize: DASH,
      gapSize: GAP,
      transparent: opacity < 1 || style.depthTest === false,
      opacity,
      depthTest: style.depthTest ?? true,
      depthWrite: style.depthTest ?? true,
    });
    m.toneMapped = false;
    m.resolution.copy(this.resolution);
    this.live.add(m);
    const drop = () => {
      this.live.delete(m);
      m.removeEventListener('dispose', drop);
    };
    m.addEventListener('dispose', drop);
    return m;
  }

  /** Follows the view's size in pixels. */
  setResolution(width: number, height: number): void {
    this.resolution.set(width, height);
    for (const m of this.live) m.resolution.set(width, height);
  }

  /** The materials still alive. */
  get count(): number {
    return this.live.size;
  }

  has(m: LineMaterial): boolean {
    return this.live.has(m);
  }
}

/** A screen-width line through pairs of segment end points (x, y, z each), with dash distances. */
export function fatLines(points: ArrayLike<number>, material: LineMaterial): LineSegments2 {
  const g = new LineSegmentsGeometry();
  g.setPositions(Array.from(points));
  const line = new LineSegments2(g, material);
  if (material.dashed) line.computeLineDistances();
  return line;
}
