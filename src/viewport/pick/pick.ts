// The pick of the 3D view: what lies under the cursor, by a fixed order of rules. 3D sketches and
// work axes are judged on the screen (they are drawn over everything); sketch curves, bodies,
// regions and planes along the cursor ray, thin lines with a tolerance of 6 pixels' worth of world
// length, screen-width lines with 10 pixels.
import * as THREE from 'three';
import type { V3 } from '../../model/types';
import { raySegments, rayTriangle } from './bvh';
import { rayParam, type ScreenPoint } from './ray';
import { nearestPolyline, nearestStretch, type Project } from './screenPicks';
import { shown, type PickBody, type PickSources } from './sources';
import { surfaceNormalAt } from './surfaceNormal';
import type { Hit, PickWant } from './types';

/** Pixels of world tolerance for thin lines (edges). */
export const THIN_TOL_PX = 6;
/** Pixels of world tolerance for screen-width lines (pickable sketch curves). */
export const WIDE_TOL_PX = 10;
/** Screen tolerance of 3D sketch segments (points get 3 more). */
export const SKETCH3D_TOL_PX = 8;
/** Screen tolerance of work axes. */
export const WORK_AXIS_TOL_PX = 7;

/** Everything a pick looks at. */
export interface PickInput {
  ray: THREE.Ray;
  cursor: ScreenPoint;
  project: Project<THREE.Vector3>;
  worldPerPixel: number;
  bodies: readonly PickBody[];
  sources: PickSources;
}

const v3 = (p: THREE.Vector3): V3 => [p.x, p.y, p.z];
const vec = (p: readonly number[]) => new THREE.Vector3(p[0], p[1], p[2]);

/** The point an edge is found again by: the middle of a two-point polyline, else its point floor(n / 2). */
export function edgeRefPoint(poly: Float32Array): V3 | null {
  const n = Math.floor(poly.length / 3);
  if (n === 0) return null;
  if (n === 2) return [(poly[0] + poly[3]) / 2, (poly[1] + poly[4]) / 2, (poly[2] + poly[5]) / 2];
  const i = Math.floor(n / 2) * 3;
  return [poly[i], poly[i + 1], poly[i + 2]];
}

/** The rank of a region under the cursor: the preferred sketch's regions first, then the smaller. */
export function regionRank(sketch: string, area: number, preferSketch?: string): number {
  return (sketch === preferSketch ? 0 : 1e12) + area;
}

/** Whether an edge at `edgeDist` along the ray counts against a face hit at `faceDist` (none: always). */
export function edgeBeforeFace(edgeDist: number, faceDist: number | null, tol: number): boolean {
  return faceDist === null || edgeDist <= faceDist + 2 * tol;
}

/** Whether a work plane at `planeDist` wins over a face hit at `faceDist`. */
export function planeBeforeFace(planeDist: number, faceDist: number, tol: number): boolean {
  return planeDist < faceDist - tol;
}

/** Rule 1: the nearest 3D sketch point, else segment, on the screen. */
export function pickSketch3dAt(input: PickInput, tol = SKETCH3D_TOL_PX): Hit | null {
  const polys = input.sources.refs().filter((r) => r.kind === 'poly');
  const pts = polys.map((r) => r.points.map(vec));
  const found = nearestPolyline(pts, input.project, input.cursor, tol);
  if (!found) return null;
  const poly = polys[found.poly];
  const line = pts[found.poly];
  const base: Hit = { kind: 'sketch3d', point: [0, 0, 0], sketch: poly.id, index: found.segment };
  if (found.vertex !== undefined) return { ...base, point: v3(line[found.vertex]), label: `vertex:${found.vertex}` };
  return { ...base, point: v3(line[found.segment].clone().lerp(line[found.segment + 1], found.t)) };
}

/** Rule 2: the nearest drawn work axis on the screen, except the skipped one. */
export function pickWorkAxisAt(input: PickInput, skip?: string, tol = WORK_AXIS_TOL_PX): Hit | null {
  const axes = input.sources.refs().filter((r) => r.kind === 'axis' && r.axis && r.id !== skip && r.points.length >= 2);
  const stretches = axes.map((a) => [vec(a.points[0]), vec(a.points[a.points.length - 1])] as const);
  const i = nearestStretch(stretches, input.project, input.cursor, tol);
  if (i === null) return null;
  const axis = axes[i].axis!;
  const origin = vec(axis.origin);
  const dir = vec(axis.dir).normalize();
  const point = origin.clone().addScaledVector(dir, rayParam(input.ray, origin, dir));
  return { kind: 'workAxis', point: v3(point), sketch: axes[i].id, axis: { origin: axis.origin, dir: axis.dir } };
}

/** The nearest face triangle of the bodies whose faces take part. */
function faceHitOf(input: PickInput) {
  let best: { body: PickBody; distance: number; point: THREE.Vector3; triangle: number } | null = null;
  for (const body of input.bodies) {
    if (!body.faces) continue;
    const hit = rayTriangle(body.obj.mesh, input.ray);
    if (hit && (!best || hit.distance < best.distance)) best = { body, ...hit };
  }
  return best;
}

/** The nearest edge segment on the ray that is not behind the face hit by more than 2 tol. */
function edgeHitOf(input: PickInput, faceDist: number | null, tol: number): Hit | null {
  let best: { body: PickBody; distance: number; segment: number } | null = null;
  for (const body of input.bodies) {
    if (!body.edges) continue;
    const first = raySegments(body.obj.edges, input.ray, tol)[0];
    if (first && edgeBeforeFace(first.distance, faceDist, tol) && (!best || first.distance < best.distance)) {
      best = { body, distance: first.distance, segment: first.segment };
    }
  }
  if (!best) return null;
  const edge = best.body.obj.segEdge[best.segment];
  const point = edgeRefPoint(best.body.obj.data.edges[edge] ?? new Float32Array());
  if (!point) return null;
  return { kind: 'edge', point, body: best.body.index, index: edge, label: 'edge' };
}

const raycaster = new THREE.Raycaster();

function rayDistance(object: THREE.Object3D, ray: THREE.Ray): { distance: number; point: THREE.Vector3 } | null {
  raycaster.ray.copy(ray);
  raycaster.near = 0;
  raycaster.far = Infinity;
  const hit = raycaster.intersectObject(object, false)[0];
  if (!hit) return null;
  return { distance: hit.point.clone().sub(ray.origin).dot(ray.direction), point: hit.point };
}

/** Rule 4: the nearest pickable sketch curve within the screen-width tolerance. */
function curveHitOf(input: PickInput): Hit | null {
  const tol = WIDE_TOL_PX * input.worldPerPixel;
  const a = new THREE.Vector3();
  const b = new THREE.Vector3();
  const onRay = new THREE.Vector3();
  const onSeg = new THREE.Vector3();
  let best: Hit | null = null;
  let bestDist = Infinity;
  for (const curve of input.sources.curves()) {
    if (!shown(curve.line)) continue;
    const s = curve.segments;
    for (let i = 0; i + 5 < s.length; i += 6) {
      a.set(s[i], s[i + 1], s[i + 2]);
      b.set(s[i + 3], s[i + 4], s[i + 5]);
      if (input.ray.distanceSqToSegment(a, b, onRay, onSeg) > tol * tol) continue;
      const d = onRay.clone().sub(input.ray.origin).dot(input.ray.direction);
      if (d < bestDist) {
        bestDist = d;
        best = { kind: 'sketchLine', point: v3(onSeg), sketch: curve.sketch, geom: curve.geom };
      }
    }
  }
  return best;
}

/** Rule 7: the region on the ray with the lowest rank. */
function regionHitOf(input: PickInput, preferSketch?: string): Hit | null {
  let best: Hit | null = null;
  let bestRank = Infinity;
  for (const r of input.sources.regions()) {
    if (!shown(r.mesh)) continue;
    const hit = rayDistance(r.mesh, input.ray);
    if (!hit) continue;
    const rank = regionRank(r.sketch, r.area, preferSketch);
    if (rank < bestRank) {
      bestRank = rank;
      best = { kind: 'region', point: v3(hit.point), sketch: r.sketch, index: r.index };
    }
  }
  return best;
}

/** The nearest shown plane on the ray; work planes only when `workOnly`. */
function planeHitOf(input: PickInput, skipWork: string | undefined, workOnly: boolean) {
  let best: { hit: Hit; distance: number } | null = null;
  for (const p of input.sources.planes()) {
    if ((workOnly && !p.work) || (p.work && p.work === skipWork) || !shown(p.mesh)) continue;
    const hit = rayDistance(p.mesh, input.ray);
    if (!hit || (best && hit.distance >= best.distance)) continue;
    best = {
      distance: hit.distance,
      hit: { kind: 'plane', point: v3(hit.point), plane: p.plane, label: p.name, ...(p.work ? { work: p.work } : {}) },
    };
  }
  return best;
}

/** What lies under the cursor, by the first of the rules that answers. */
export function pickAt(input: PickInput, want: PickWant): Hit | null {
  if (want.sketch3d) {
    const hit = pickSketch3dAt(input);
    if (hit) return hit;
  }
  if (want.workAxes) {
    const hit = pickWorkAxisAt(input, want.skipWork);
    if (hit) return hit;
  }
  const tol = THIN_TOL_PX * input.worldPerPixel;
  if (want.axes) {
    const hit = curveHitOf(input);
    if (hit) return hit;
  }
  const faceHit = want.faces || want.edges ? faceHitOf(input) : null;
  if (want.edges) {
    const hit = edgeHitOf(input, faceHit ? faceHit.distance : null, tol);
    if (hit) return hit;
  }
  if (want.regions) {
    const hit = regionHitOf(input, want.preferSketch);
    if (hit) return hit;
  }
  if (want.planes && faceHit) {
    const plane = planeHitOf(input, want.skipWork, true);
    if (plane && planeBeforeFace(plane.distance, faceHit.distance, tol)) return plane.hit;
  }
  if (want.faces && faceHit) {
    const data = faceHit.body.obj.data;
    const index = data.triFace[faceHit.triangle];
    const face = data.faces[index];
    const surfaceNormal =
      face?.type === 'plane' ? null : surfaceNormalAt(faceHit.body.obj.mesh, faceHit.triangle, faceHit.point);
    return {
      kind: 'face',
      point: v3(faceHit.point),
      body: faceHit.body.index,
      index,
      label: face?.type ?? 'other',
      ...(face?.type === 'plane' ? { normal: [...face.dir] as V3 } : {}),
      ...(surfaceNormal ? { surfaceNormal } : {}),
    };
  }
  if (want.planes) {
    const plane = planeHitOf(input, want.skipWork, false);
    if (plane) return plane.hit;
  }
  return null;
}

/** The nearest face of the bodies whose faces take part, as distance along the ray (none: no face). */
export function faceDistance(input: Pick<PickInput, 'ray' | 'bodies'>): number | null {
  let best: number | null = null;
  for (const body of input.bodies) {
    if (!body.faces) continue;
    const hit = rayTriangle(body.obj.mesh, input.ray);
    if (hit && (best === null || hit.distance < best)) best = hit.distance;
  }
  return best;
}
