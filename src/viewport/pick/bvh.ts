// Ray tests against bodies through bounding volume trees: one tree over a body's triangles and one
// over its edge segments, built on first use and kept with the geometry they were built from (a new
// rebuild result brings new geometry and so new trees). The trees index the triangles indirectly,
// so the reply's own index array is never reordered.
import * as THREE from 'three';
import { INTERSECTED, LineSegmentsBVH, MeshBVH, NOT_INTERSECTED } from 'three-mesh-bvh';

/**
 * Triangles per leaf: larger leaves keep the tree small next to the body (a million triangles take
 * about 1.3x their reply's bytes with the tree) while a pick still tests only a few hundred triangles.
 */
const LEAF_TRIANGLES = 24;

const meshTrees = new WeakMap<THREE.BufferGeometry, MeshBVH>();
const segmentTrees = new WeakMap<THREE.BufferGeometry, LineSegmentsBVH>();

/** What the segment tree's cast hands over and answers, as its code has it. */
interface SegmentCast {
  shapecast(callbacks: {
    intersectsBounds: (box: THREE.Box3) => number;
    intersectsLine: (line: THREE.Line3, i: number) => boolean;
  }): boolean;
  resolvePrimitiveIndex(i: number): number;
}

/** Drops the trees built on a geometry whose coordinates were replaced; the next pick builds new ones. */
export function forgetTrees(geometry: THREE.BufferGeometry): void {
  meshTrees.delete(geometry);
  segmentTrees.delete(geometry);
}

export function meshTree(geometry: THREE.BufferGeometry): MeshBVH {
  let tree = meshTrees.get(geometry);
  if (!tree) {
    tree = new MeshBVH(geometry, { indirect: true, verbose: false, targetLeafSize: LEAF_TRIANGLES });
    meshTrees.set(geometry, tree);
  }
  return tree;
}

export function segmentTree(geometry: THREE.BufferGeometry): LineSegmentsBVH {
  let tree = segmentTrees.get(geometry);
  if (!tree) {
    tree = new LineSegmentsBVH(geometry, { indirect: true, verbose: false });
    segmentTrees.set(geometry, tree);
  }
  return tree;
}

export interface TriangleHit {
  /** distance along the (world) ray */
  distance: number;
  point: THREE.Vector3;
  triangle: number;
}

const localRay = new THREE.Ray();
const inverse = new THREE.Matrix4();

/** The nearest triangle of a mesh on a world ray, both sides counting. */
export function rayTriangle(mesh: THREE.Mesh, ray: THREE.Ray): TriangleHit | null {
  const geometry = mesh.geometry;
  const corners = geometry.index ? geometry.index.count : (geometry.getAttribute('position')?.count ?? 0);
  if (corners < 3) return null;
  inverse.copy(mesh.matrixWorld).invert();
  localRay.copy(ray).applyMatrix4(inverse);
  const hit = meshTree(geometry).raycastFirst(localRay, THREE.DoubleSide);
  if (!hit || hit.faceIndex == null) return null;
  const point = hit.point.clone().applyMatrix4(mesh.matrixWorld);
  return { distance: point.clone().sub(ray.origin).dot(ray.direction), point, triangle: hit.faceIndex };
}

export interface SegmentHit {
  /** segment index in the geometry */
  segment: number;
  /** distance along the world ray of the ray's point nearest to the segment */
  distance: number;
  /** the segment's point nearest to the ray, world */
  point: THREE.Vector3;
}

const onRay = new THREE.Vector3();
const onSeg = new THREE.Vector3();
const box = new THREE.Box3();

/**
 * Every segment of a line-segments object that passes within `tol` (world) of the ray, in order
 * of distance along the ray. The object's matrix must be rigid.
 */
export function raySegments(
  object: THREE.Object3D & { geometry: THREE.BufferGeometry },
  ray: THREE.Ray,
  tol: number,
): SegmentHit[] {
  const geometry = object.geometry;
  const pos = geometry.getAttribute('position');
  if (!pos || pos.count < 2) return [];
  inverse.copy(object.matrixWorld).invert();
  localRay.copy(ray).applyMatrix4(inverse);
  const tree = segmentTree(geometry) as unknown as SegmentCast;
  const tol2 = tol * tol;
  const hits: SegmentHit[] = [];
  tree.shapecast({
    intersectsBounds: (b: THREE.Box3) =>
      localRay.intersectsBox(box.copy(b).expandByScalar(tol)) ? INTERSECTED : NOT_INTERSECTED,
    intersectsLine: (line: THREE.Line3, i: number) => {
      if (localRay.distanceSqToSegment(line.start, line.end, onRay, onSeg) <= tol2) {
        const point = onSeg.clone().applyMatrix4(object.matrixWorld);
        const rayPoint = onRay.clone().applyMatrix4(object.matrixWorld);
        hits.push({
          segment: tree.resolvePrimitiveIndex(i),
          distance: rayPoint.sub(ray.origin).dot(ray.direction),
          point,
        });
      }
      return false;
    },
  });
  return hits.sort((a, b) => a.distance - b.distance);
}
