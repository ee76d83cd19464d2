// Highlighting of selected and hovered faces and edges: a face as its own triangles over the
// body's positions, pushed in front of the body; an edge as its polyline, drawn over everything.
// An index the body no longer has (it was rebuilt since) is skipped.
import * as THREE from 'three';
import type { BodyMesh } from '../../model/report';
import type { BodyObj } from '../scene/bodies';
import { C } from '../scene/palette';
import { disposeOverlay, OVERLAY_ORDER, type LineMaker } from './lines';

/** A selected or hovered item: a face or an edge of a body (other kinds draw nothing here). */
export interface HighlightItem {
  kind: string;
  body?: number;
  index?: number;
}

const faceCache = new WeakMap<BodyMesh, Map<number, Uint32Array>>();

/** The vertex indices of the triangles of one face, three per triangle (cached per body and face). */
export function faceTriangles(data: BodyMesh, face: number): Uint32Array {
  let byFace = faceCache.get(data);
  if (!byFace) faceCache.set(data, (byFace = new Map()));
  let tris = byFace.get(face);
  if (!tris) {
    const { triFace, indices } = data;
    let n = 0;
    for (let t = 0; t < triFace.length; t++) if (triFace[t] === face) n++;
    tris = new Uint32Array(n * 3);
    let k = 0;
    for (let t = 0; t < triFace.length; t++) {
      if (triFace[t] !== face) continue;
      tris[k++] = indices[t * 3];
      tris[k++] = indices[t * 3 + 1];
      tris[k++] = indices[t * 3 + 2];
    }
    byFace.set(face, tris);
  }
  return tris;
}

function faceObject(body: BodyObj, face: number, color: number, opacity: number): THREE.Mesh | null {
  if (face < 0 || face >= body.data.faces.length) return null;
  const tris = faceTriangles(body.data, face);
  if (tris.length === 0) return null;
  const g = new THREE.BufferGeometry();
  g.setAttribute('position', body.mesh.geometry.getAttribute('position'));
  g.setIndex(new THREE.BufferAttribute(tris, 1));
  const m = new THREE.MeshBasicMaterial({
    color,
    transparent: true,
    opacity,
    side: THREE.DoubleSide,
    toneMapped: false,
    depthWrite: false,
    polygonOffset: true,
    polygonOffsetFactor: -2,
    polygonOffsetUnits: -2,
  });
  const mesh = new THREE.Mesh(g, m);
  // the body's position buffer is borrowed, not owned
  mesh.userData.sharedPosition = true;
  mesh.matrixAutoUpdate = false;
  mesh.matrix.copy(body.mesh.matrixWorld);
  mesh.renderOrder = 3;
  return mesh;
}

function edgeObject(body: BodyObj, edge: number, color: number, line: LineMaker): THREE.Object3D | null {
  const poly = edge >= 0 ? body.data.edges[edge] : undefined;
  if (!poly || poly.length < 6) return null;
  const segs: number[] = [];
  for (let i = 0; i + 5 < poly.length; i += 3) for (let k = 0; k < 6; k++) segs.push(poly[i + k]);
  const drawn = line(segs, { width: 3.5, color, depthTest: false });
  drawn.matrixAutoUpdate = false;
  drawn.matrix.copy(body.mesh.matrixWorld);
  drawn.renderOrder = OVERLAY_ORDER;
  return drawn;
}

function itemObject(
  bodies: readonly BodyObj[],
  item: HighlightItem,
  hovered: boolean,
  line: LineMaker,
): THREE.Object3D | null {
  const body = item.body !== undefined ? bodies[item.body] : undefined;
  if (!body || item.index === undefined) return null;
  const color = hovered ? C.hover : C.select;
  if (item.kind === 'face') return faceObject(body, item.index, color, hovered ? 0.35 : 0.55);
  if (item.kind === 'edge') return edgeObject(body, item.index, color, line);
  return null;
}

/** Rebuilds the highlight group from scratch for the selected items and the hovered one. */
export function drawHighlight(
  group: THREE.Group,
  bodies: readonly BodyObj[],
  items: readonly HighlightItem[],
  hovered: HighlightItem | null,
  line: LineMaker,
): void {
  disposeOverlay(group);
  for (const item of items) {
    const o = itemObject(bodies, item, false, line);
    if (o) group.add(o);
  }
  const h = hovered ? itemObject(bodies, hovered, true, line) : null;
  if (h) group.add(h);
}
