// One drawn body of the rebuild result: its triangles on the reply's own arrays, the edge
// polylines as line segments (with the edge each segment belongs to, for picking), and a faint
// copy of those segments drawn through the part for the hidden-edge styles. A body that comes
// back only moved (an assembly's part in a new place: the same triangles with new coordinates)
// keeps its objects and takes the new coordinates, which is much cheaper than building it anew.
import * as THREE from 'three';
import type { BodyMesh } from '../../model/report';
import { forgetTrees } from '../pick/bvh';

export interface BodyObj {
  mesh: THREE.Mesh;
  edges: THREE.LineSegments;
  hidden: THREE.LineSegments;
  /** for each line segment, the index of the edge it belongs to */
  segEdge: Uint32Array;
  data: BodyMesh;
}

/** True when some vertex normal is (0, 0, 0), so the body's normals must be computed. */
export function hasZeroNormal(normals: Float32Array): boolean {
  for (let i = 0; i + 2 < normals.length; i += 3) {
    if (normals[i] === 0 && normals[i + 1] === 0 && normals[i + 2] === 0) return true;
  }
  return false;
}

/** The edge polylines as one list of segment end points, and the edge of each segment. */
export function edgeSegments(edges: readonly Float32Array[]): { points: Float32Array; segEdge: Uint32Array } {
  let count = 0;
  for (const e of edges) count += Math.max(0, e.length / 3 - 1);
  const points = new Float32Array(count * 6);
  const segEdge = new Uint32Array(count);
  let s = 0;
  edges.forEach((e, edgeIndex) => {
    for (let i = 0; i + 5 < e.length; i += 3) {
      points.set(e.subarray(i, i + 6), s * 6);
      segEdge[s++] = edgeIndex;
    }
  });
  return { points, segEdge };
}

/** The triangle geometry of a body; normals are computed from the triangles when any is zero. */
export function bodyGeometry(data: BodyMesh): THREE.BufferGeometry {
  const g = new THREE.BufferGeometry();
  g.setAttribute('position', new THREE.BufferAttribute(data.positions, 3));
  g.setIndex(new THREE.BufferAttribute(data.indices, 1));
  if (data.normals.length === data.positions.length && !hasZeroNormal(data.normals)) {
    g.setAttribute('normal', new THREE.BufferAttribute(data.normals, 3));
  } else {
    g.computeVertexNormals();
  }
  g.computeBoundingBox();
  return g;
}

export interface BodyMaterials {
  face: THREE.Material;
  edge: THREE.LineBasicMaterial;
  hidden: THREE.LineBasicMaterial;
}

export function makeBodyObj(data: BodyMesh, mats: BodyMaterials): BodyObj {
  const mesh = new THREE.Mesh(bodyGeometry(data), mats.face);
  const { points, segEdge } = edgeSegments(data.edges);
  const lineGeo = new THREE.BufferGeometry();
  lineGeo.setAttribute('position', new THREE.BufferAttribute(points, 3));
  const edges = new THREE.LineSegments(lineGeo, mats.edge);
  // edges win against the faces they lie on
  edges.renderOrder = 2;
  const hidden = new THREE.LineSegments(lineGeo, mats.hidden);
  hidden.renderOrder = 1;
  return { mesh, edges, hidden, segEdge, data };
}

/**
 * Whether `next` is the drawn body moved: the very same triangle and face index arrays, and as
 * many coordinates and edge points, so only the coordinates differ.
 */
export function sameShape(data: BodyMesh, next: BodyMesh): boolean {
  return (
    next.indices === data.indices &&
    next.triFace === data.triFace &&
    next.positions.length === data.positions.length &&
    next.normals.length === data.normals.length &&
    next.edges.length === data.edges.length &&
    next.edges.every((e, i) => e.length === data.edges[i].length)
  );
}

function takeArray(geometry: THREE.BufferGeometry, name: string, array: Float32Array): void {
  const attribute = geometry.getAttribute(name) as THREE.BufferAttribute;
  attribute.array = array;
  attribute.needsUpdate = true;
}

/**
 * Gives a drawn body the coordinates of `next`, of the same shape (`sameShape`): its geometry,
 * edges and materials stay the same objects. The arrays are taken as they are, like a new body's;
 * the pick trees built on the old coordinates are dropped.
 */
export function moveBodyObj(b: BodyObj, next: BodyMesh): void {
  const g = b.mesh.geometry;
  takeArray(g, 'position', next.positions);
  if (next.normals.length === next.positions.length && !hasZeroNormal(next.normals)) {
    takeArray(g, 'normal', next.normals);
  } else {
    // the normals computed into an array of the body's own
    g.computeVertexNormals();
  }
  g.computeBoundingBox();
  g.boundingSphere = null;
  const lineGeo = b.edges.geometry;
  takeArray(lineGeo, 'position', edgeSegments(next.edges).points);
  lineGeo.boundingBox = null;
  lineGeo.boundingSphere = null;
  forgetTrees(g);
  forgetTrees(lineGeo);
  b.data = next;
}

/**
 * The drawn bodies for a new list of meshes: a body at the same index of the same shape is kept
 * (moved when its coordinates changed), every other one is made anew; `drop` takes the bodies
 * left over, `make` makes the new ones.
 */
export function updateBodyObjs(
  drawn: readonly BodyObj[],
  meshes: readonly BodyMesh[],
  make: (m: BodyMesh) => BodyObj,
  drop: (b: BodyObj) => void,
): BodyObj[] {
  const next = meshes.map((m, i) => {
    const old = drawn[i];
    if (old && sameShape(old.data, m)) {
      if (old.data !== m) moveBodyObj(old, m);
      return old;
    }
    if (old) drop(old);
    return make(m);
  });
  for (const old of drawn.slice(meshes.length)) drop(old);
  return next;
}

export function disposeBodyObj(b: BodyObj): void {
  b.mesh.geometry.dispose();
  b.edges.geometry.dispose();
}
