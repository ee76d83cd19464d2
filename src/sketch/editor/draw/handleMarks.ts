// The filled diamonds at the ends of spline tangent handles: green for a handle the user set,
// grey for a free one, drawn over the model without depth like the sketch's lines.
import * as THREE from 'three';
import type { V2 } from '../../../model/types';
import { HANDLE_FREE, HANDLE_SET, type Handle } from './handles';

/** The diamonds' triangles about each end, `half` the centre-to-corner size in sketch units. */
function diamonds(ends: readonly V2[], half: number): number[] {
  const out: number[] = [];
  for (const [x, y] of ends) {
    const [r, t, l, b] = [
      [x + half, y],
      [x, y + half],
      [x - half, y],
      [x, y - half],
    ];
    out.push(...r, 0, ...t, 0, ...l, 0, ...r, 0, ...l, 0, ...b, 0);
  }
  return out;
}

/** The fill of the diamonds of set (green) or free (grey) handles. */
export const handleColor = (set: boolean): number => (set ? HANDLE_SET : HANDLE_FREE);

/** One mesh per colour of diamonds at both ends of every handle, filled with `fill(set)`. */
export function handleDiamonds(
  handles: readonly Handle[],
  half: number,
  fill: (set: boolean) => THREE.Material,
): THREE.Mesh[] {
  const out: THREE.Mesh[] = [];
  for (const set of [true, false]) {
    const ends = handles.filter((h) => h.set === set).flatMap((h) => h.ends);
    if (!ends.length) continue;
    const g = new THREE.BufferGeometry();
    g.setAttribute('position', new THREE.Float32BufferAttribute(diamonds(ends, half), 3));
    const mesh = new THREE.Mesh(g, fill(set));
    mesh.renderOrder = 6;
    out.push(mesh);
  }
  return out;
}
