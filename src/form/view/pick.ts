// What lies under the pointer in the form view: a cage vertex, a cage edge or a face of the body,
// as the filter allows, and what a dragged box takes. A cage point counts only where the body does
// not hide it; among items that lie on one line to the eye (a cage seen edge-on, its top edge over
// its bottom one) the one nearest the eye wins.
import * as THREE from 'three';
import type { V3 } from '../../model/types';
import { edgeMap, ekPair, emptySelection, type Cage, type Selection } from '../cage';
import type { SelFilter } from '../store';
import type { ScreenPt } from './manip';
import type { BodySurface } from './surface';

export type Pick = { kind: 'v'; v: number } | { kind: 'e'; k: string } | { kind: 'f'; f: number };

/** What of the form a pick reads. */
export interface PickState {
  cage: Cage;
  filter: SelFilter;
}

/** The view as picking sees it. */
export interface PickView {
  /** a world point's client pixel */
  toClient(p: V3): ScreenPt;
  /** the ray from the camera through a client point */
  rayAt(x: number, y: number): THREE.Ray;
  /** the direction the camera looks along */
  viewDir(): V3;
  /** the drawn body with the surface it was made from, or null */
  body(): { mesh: THREE.Mesh; surface: BodySurface } | null;
}

/** Screen distances, in pixels, within which a vertex and an edge are picked. */
export const PICK_PX = { vertex: 10, edge: 7 } as const;

/**
 * Candidates whose screen distances differ by less than this many pixels lie on one line to the
 * eye: the nearest to the eye of them is picked.
 */
export const SAME_LINE_PX = 2;

function bodyDiag(mesh: THREE.Mesh | undefined): number {
  if (!mesh) return 100;
  mesh.geometry.computeBoundingBox();
  return mesh.geometry.boundingBox!.getSize(new THREE.Vector3()).length();
}

/** Whether nothing of the body lies before the point, seen through its own screen position. */
export function visible(view: PickView, p: V3): boolean {
  const mesh = view.body()?.mesh;
  if (!mesh) return true;
  const at = view.toClient(p);
  const ray = view.rayAt(at.x, at.y);
  const hit = new THREE.Raycaster(ray.origin, ray.direction).intersectObject(mesh, false)[0];
  if (!hit) return true;
  const depth = new THREE.Vector3(...p).sub(ray.origin).dot(ray.direction);
  return hit.distance >= depth - 0.02 * bodyDiag(mesh);
}

interface Candidate {
  pick: Pick;
  /** screen distance from the pointer, px */
  d: number;
  /** the picked point's distance along the view direction */
  depth: number;
  at: V3;
}

/** The visible candidate nearest the pointer on screen; of those on one line with it, the nearest the eye. */
function nearest(view: PickView, found: Candidate[]): Pick | null {
  if (!found.length) return null;
  const closest = Math.min(...found.map((c) => c.d));
  const line = found.filter((c) => c.d < closest + SAME_LINE_PX).sort((a, b) => a.depth - b.depth);
  return (
    line.find((c) => visible(view, c.at))?.pick ??
    nearest(
      view,
      found.filter((c) => !line.includes(c)),
    )
  );
}

const depthOf = (dir: V3, p: V3): number => dir[0] * p[0] + dir[1] * p[1] + dir[2] * p[2];

/** The item under client point (x, y) as the filter allows, or null. */
export function pickAt(view: PickView, s: PickState, x: number, y: number): Pick | null {
  const { cage, filter } = s;
  if (!cage.faces.length) return null;
  const dir = view.viewDir();
  if (filter === 'all' || filter === 'vertex') {
    const found: Candidate[] = [];
    for (const v of new Set(cage.faces.flat())) {
      const p = view.toClient(cage.verts[v]);
      const d = Math.hypot(p.x - x, p.y - y);
      if (d < PICK_PX.vertex)
        found.push({ pick: { kind: 'v', v }, d, depth: depthOf(dir, cage.verts[v]), at: cage.verts[v] });
    }
    const best = nearest(view, found);
    if (best || filter === 'vertex') return best;
  }
  if (filter === 'all' || filter === 'edge') {
    const found: Candidate[] = [];
    for (const k of edgeMap(cage).keys()) {
      const [a, b] = ekPair(k);
      const pa = view.toClient(cage.verts[a]);
      const pb = view.toClient(cage.verts[b]);
      const dx = pb.x - pa.x;
      const dy = pb.y - pa.y;
      const l2 = dx * dx + dy * dy;
      const t = l2 > 0 ? Math.max(0, Math.min(1, ((x - pa.x) * dx + (y - pa.y) * dy) / l2)) : 0;
      const d = Math.hypot(x - pa.x - t * dx, y - pa.y - t * dy);
      if (d >= PICK_PX.edge) continue;
      const near: V3 = [0, 1, 2].map((i) => cage.verts[a][i] + t * (cage.verts[b][i] - cage.verts[a][i])) as V3;
      found.push({ pick: { kind: 'e', k }, d, depth: depthOf(dir, near), at: near });
    }
    const best = nearest(view, found);
    if (best || filter === 'edge') return best;
  }
  const body = view.body();
  if (!body) return null;
  const ray = view.rayAt(x, y);
  const hit = new THREE.Raycaster(ray.origin, ray.direction).intersectObject(body.mesh, false)[0];
  if (!hit || hit.faceIndex === undefined || hit.faceIndex === null) return null;
  return { kind: 'f', f: body.surface.mesh.tri2face[hit.faceIndex] };
}

/** What a dragged box from a to b takes: its visible vertices, or the edges or faces wholly inside. */
export function boxSelection(view: PickView, s: PickState, a: ScreenPt, b: ScreenPt): Selection {
  const cage = s.cage;
  const [x0, x1] = [Math.min(a.x, b.x), Math.max(a.x, b.x)];
  const [y0, y1] = [Math.min(a.y, b.y), Math.max(a.y, b.y)];
  const inside = new Set<number>();
  for (const v of new Set(cage.faces.flat())) {
    const p = view.toClient(cage.verts[v]);
    if (p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1 && visible(view, cage.verts[v])) inside.add(v);
  }
  const sel = emptySelection();
  if (s.filter === 'edge') {
    for (const k of edgeMap(cage).keys()) if (ekPair(k).every((v) => inside.has(v))) sel.edges.push(k);
  } else if (s.filter === 'face' || s.filter === 'body') {
    cage.faces.forEach((f, i) => f.every((v) => inside.has(v)) && sel.faces.push(i));
  } else sel.verts.push(...inside);
  return sel;
}

/** A pick as a selection of that one item. */
export function pickSelection(p: Pick): Selection {
  const sel = emptySelection();
  if (p.kind === 'v') sel.verts.push(p.v);
  else if (p.kind === 'e') sel.edges.push(p.k);
  else sel.faces.push(p.f);
  return sel;
}

export function samePick(a: Pick | null, b: Pick | null): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}
