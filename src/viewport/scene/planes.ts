// The origin planes (60 mm squares in the quadrant of their positive axes) and the work planes
// (squares sized and centred on the bodies so they show over the model). Each keeps its real plane
// and name for picking; hovering one raises its opacity.
import * as THREE from 'three';
import { ORIGIN_PLANES, type PlaneDef, type V3 } from '../../model/types';
import type { PlaneObject, WorkPlaneInput } from './inputs';
import { C } from './palette';
import { planeMatrix } from './sketches';

export const PLANE_OPACITY = 0.12;
export const PLANE_HOVER_OPACITY = 0.35;
const OUTLINE_OPACITY = 0.7;
const ORIGIN_SIZE = 60;

/** The corners of an origin plane's square, in the quadrant of its positive axes. */
export const ORIGIN_SQUARES: Readonly<Record<'XY' | 'XZ' | 'YZ', readonly V3[]>> = {
  XY: [
    [0, 0, 0],
    [ORIGIN_SIZE, 0, 0],
    [ORIGIN_SIZE, ORIGIN_SIZE, 0],
    [0, ORIGIN_SIZE, 0],
  ],
  XZ: [
    [0, 0, 0],
    [ORIGIN_SIZE, 0, 0],
    [ORIGIN_SIZE, 0, ORIGIN_SIZE],
    [0, 0, ORIGIN_SIZE],
  ],
  YZ: [
    [0, 0, 0],
    [0, ORIGIN_SIZE, 0],
    [0, ORIGIN_SIZE, ORIGIN_SIZE],
    [0, 0, ORIGIN_SIZE],
  ],
};

function square(corners: readonly V3[], color: number): { mesh: THREE.Mesh; group: THREE.Group } {
  const g = new THREE.BufferGeometry();
  g.setAttribute('position', new THREE.Float32BufferAttribute(corners.flat(), 3));
  g.setIndex([0, 1, 2, 0, 2, 3]);
  g.computeBoundingBox();
  const mesh = new THREE.Mesh(
    g,
    new THREE.MeshBasicMaterial({
      color,
      transparent: true,
      opacity: PLANE_OPACITY,
      side: THREE.DoubleSide,
      depthWrite: false,
      toneMapped: false,
    }),
  );
  mesh.renderOrder = 4;
  const outlineGeo = new THREE.BufferGeometry();
  outlineGeo.setAttribute('position', new THREE.Float32BufferAttribute(corners.flat(), 3));
  const outline = new THREE.LineLoop(
    outlineGeo,
    new THREE.LineBasicMaterial({ color, transparent: true, opacity: OUTLINE_OPACITY, toneMapped: false }),
  );
  const group = new THREE.Group();
  group.add(mesh, outline);
  return { mesh, group };
}

/** The three origin planes. */
export function buildOriginPlanes(): { group: THREE.Group; planes: PlaneObject[] } {
  const group = new THREE.Group();
  const colors = { XY: C.planeXY, XZ: C.planeXZ, YZ: C.planeYZ };
  const planes = (['XY', 'XZ', 'YZ'] as const).map((name): PlaneObject => {
    const s = square(ORIGIN_SQUARES[name], colors[name]);
    s.mesh.userData = { plane: name };
    group.add(s.group);
    return { mesh: s.mesh, plane: ORIGIN_PLANES[name], name };
  });
  return { group, planes };
}

/** Side and centre (in the plane's own x, y) of a work plane's square over a box of bodies. */
export function workSquare(plane: PlaneDef, box: THREE.Box3): { side: number; centre: [number, number] } {
  if (box.isEmpty()) return { side: 60, centre: [0, 0] };
  const c = box.getCenter(new THREE.Vector3());
  const diagonal = box.getSize(new THREE.Vector3()).length();
  const n = new THREE.Vector3(...plane.normal).normalize();
  const x = new THREE.Vector3(...plane.xDir).normalize();
  const y = new THREE.Vector3().crossVectors(n, x);
  const rel = c.sub(new THREE.Vector3(...plane.origin));
  return { side: Math.max(30, 0.6 * diagonal), centre: [rel.dot(x), rel.dot(y)] };
}

/** The work planes, the selected one in the selection colour. */
export function buildWorkPlanes(
  list: readonly WorkPlaneInput[],
  box: THREE.Box3,
): { group: THREE.Group; planes: PlaneObject[] } {
  const group = new THREE.Group();
  const planes = list.map((w): PlaneObject => {
    const { side, centre } = workSquare(w.plane, box);
    const h = side / 2;
    const [cx, cy] = centre;
    const corners: V3[] = [
      [cx - h, cy - h, 0],
      [cx + h, cy - h, 0],
      [cx + h, cy + h, 0],
      [cx - h, cy + h, 0],
    ];
    const s = square(corners, w.selected ? C.select : C.work);
    s.group.matrixAutoUpdate = false;
    s.group.matrix.copy(planeMatrix(w.plane));
    s.mesh.userData = { plane: w.id, work: w.id };
    group.add(s.group);
    return { mesh: s.mesh, plane: w.plane, name: w.id, work: w.id };
  });
  group.updateMatrixWorld(true);
  return { group, planes };
}

/** Raises the opacity of the plane of that name; the others go back to their own. */
export function hoverPlanes(planes: readonly PlaneObject[], name: string | null): void {
  for (const p of planes) {
    (p.mesh.material as THREE.MeshBasicMaterial).opacity = p.name === name ? PLANE_HOVER_OPACITY : PLANE_OPACITY;
  }
}
