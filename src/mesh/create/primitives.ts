// The five closed primitives of the mesh environment, by their size, placement and segment count.
import type { Mesh, Vec3 } from '../types';
import { linearColor, meshFromRings } from './rings';

export type PrimKind = 'box' | 'cylinder' | 'cone' | 'sphere' | 'torus';

export interface PrimParams {
  kind: PrimKind;
  /** box: width X, height Y, depth Z; cylinder: Ø X, height, Ø Z; cone: bottom Ø, height, top Ø;
   * sphere: Ø X, Ø Y, Ø Z; torus: ring Ø, tube Ø */
  size: Vec3;
  pos: Vec3;
  /** degrees about X, then Y, then Z */
  rot: Vec3;
  segments: number;
  /** "#rrggbb" */
  color: string;
}

/** A circle of n points with radii rx, rz at height y. */
function circle(n: number, rx: number, rz: number, y: number): Vec3[] {
  return Array.from({ length: n }, (_, i) => {
    const a = (2 * Math.PI * i) / n;
    return [Math.cos(a) * rx, y, -Math.sin(a) * rz] as Vec3;
  });
}

/** Rotation about X, then Y, then Z (degrees), then the translation. */
export function placement(rot: Vec3, pos: Vec3): (p: Vec3) => Vec3 {
  const [ax, ay, az] = rot.map((d) => (d * Math.PI) / 180);
  return ([x, y, z]) => {
    // about X
    let y1 = y * Math.cos(ax) - z * Math.sin(ax);
    let z1 = y * Math.sin(ax) + z * Math.cos(ax);
    let x1 = x;
    // about Y
    const x2 = x1 * Math.cos(ay) + z1 * Math.sin(ay);
    z1 = -x1 * Math.sin(ay) + z1 * Math.cos(ay);
    x1 = x2;
    // about Z
    const x3 = x1 * Math.cos(az) - y1 * Math.sin(az);
    y1 = x1 * Math.sin(az) + y1 * Math.cos(az);
    return [x3 + pos[0], y1 + pos[1], z1 + pos[2]];
  };
}

function rings(p: PrimParams, n: number): { rings: Vec3[][]; caps: boolean; wrap?: boolean } {
  const [X, Y, Z] = p.size;
  switch (p.kind) {
    case 'box': {
      const corners = (y: number): Vec3[] => [
        [-X / 2, y, Z / 2],
        [X / 2, y, Z / 2],
        [X / 2, y, -Z / 2],
        [-X / 2, y, -Z / 2],
      ];
      return { rings: [corners(-Y / 2), corners(Y / 2)], caps: true };
    }
    case 'cylinder':
      return { rings: [circle(n, X / 2, Z / 2, -Y / 2), circle(n, X / 2, Z / 2, Y / 2)], caps: true };
    case 'cone': {
      const top = Math.max(Z / 2, 0.001);
      return { rings: [circle(n, X / 2, X / 2, -Y / 2), circle(n, top, top, Y / 2)], caps: true };
    }
    case 'sphere': {
      const m = Math.max(4, Math.round(n / 2));
      const list: Vec3[][] = [circle(n, 0.0001, 0.0001, -Y / 2)];
      for (let k = 1; k < m; k++) {
        const t = (Math.PI * k) / m - Math.PI / 2;
        list.push(circle(n, (Math.cos(t) * X) / 2, (Math.cos(t) * Z) / 2, (Math.sin(t) * Y) / 2));
      }
      list.push(circle(n, 0.0001, 0.0001, Y / 2));
      return { rings: list, caps: true };
    }
    case 'torus': {
      const R = X / 2;
      const r = Y / 2;
      const m = Math.max(3, Math.round(n / 2));
      const list: Vec3[][] = [];
      for (let k = 0; k < n; k++) {
        const a = (2 * Math.PI * k) / n;
        list.push(
          Array.from({ length: m }, (_, i) => {
            const s = (2 * Math.PI * i) / m;
            const d = R + r * Math.cos(s);
            return [d * Math.cos(a), r * Math.sin(s), -d * Math.sin(a)] as Vec3;
          }),
        );
      }
      return { rings: list, caps: false, wrap: true };
    }
  }
}

export function primitive(p: PrimParams): Mesh {
  const n = Math.max(3, Math.round(p.segments));
  const r = rings(p, n);
  return meshFromRings(r.rings, {
    caps: r.caps,
    wrap: r.wrap,
    place: placement(p.rot, p.pos),
    color: linearColor(p.color),
  });
}
