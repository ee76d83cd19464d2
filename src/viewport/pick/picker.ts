// The picking side of the 3D view: answers what lies under the cursor, snaps to corners, keeps the
// pick base, and draws the highlight, measure, marker, move-gizmo and value-arrow overlays. The
// scene hands it what it needs through `PickHost` and calls `frame` before every draw.
import * as THREE from 'three';
import type { BodyMesh } from '../../model/report';
import type { V3 } from '../../model/types';
import type { BodyObj } from '../scene/bodies';
import { rayTriangle } from './bvh';
import { gizmoHandleAt, gizmoMoveBy, GIZMO_PX, makeGizmo, type GizmoHandle } from './gizmo';
import { drawHighlight, type HighlightItem } from './highlight';
import { disposeOverlay, type LineMaker } from './lines';
import { drawMarkers, drawMeasure, type Markers } from './overlays';
import { faceDistance, pickAt, pickSketch3dAt, pickWorkAxisAt, type PickInput } from './pick';
import { disposePickBase, makePickBase } from './pickBase';
import { cursorRay, rayPlane, toScreen, type ScreenPoint, type ViewRect } from './ray';
import { snapVertexAt, SNAP_RADIUS_PX } from './snap';
import { type PickBody, type PickSources } from './sources';
import type { Hit, PickWant } from './types';
import { ARROW_PX, arrowGrabbed, makeValueArrow, pointArrow } from './valueArrow';

export interface PickHost {
  camera(): THREE.Camera;
  /** the host element's box in client pixels */
  rect(): ViewRect;
  /** world length of one pixel at a point (at the target when none) */
  worldPerPixel(at?: THREE.Vector3): number;
  drawnBodies(): readonly BodyObj[];
  hiddenBodies(): ReadonlySet<number>;
  scanMeshes(): readonly THREE.Object3D[];
  sources(): PickSources;
  /** a screen-width line kept at the view's resolution */
  line: LineMaker;
  request(): void;
}

/** A scan mesh under the cursor. */
export interface MeshHit {
  id: string;
  triangle: number;
  point: V3;
}

const v3 = (p: THREE.Vector3): V3 => [p.x, p.y, p.z];

export class Picker {
  private base: BodyObj[] | null = null;
  private readonly markersG = new THREE.Group();
  private readonly gizmoG = new THREE.Group();
  private readonly arrowG = new THREE.Group();
  private gizmoAt: THREE.Vector3 | null = null;
  private arrow: { foot: THREE.Vector3; dir: THREE.Vector3 } | null = null;

  constructor(
    private readonly host: PickHost,
    root: THREE.Object3D,
    private readonly hlG: THREE.Group,
    private readonly measureG: THREE.Group,
  ) {
    this.gizmoG.visible = false;
    this.arrowG.visible = false;
    root.add(hlG, measureG, this.markersG, this.gizmoG, this.arrowG);
  }

  dispose(): void {
    this.setPickBase(null);
    for (const g of [this.hlG, this.measureG, this.markersG, this.gizmoG, this.arrowG]) disposeOverlay(g);
  }

  /** Before every draw: the drag handles keep their size on the screen. */
  frame(): void {
    if (this.gizmoAt) this.gizmoG.scale.setScalar(GIZMO_PX * this.host.worldPerPixel(this.gizmoAt));
    if (this.arrow) this.arrowG.scale.setScalar(ARROW_PX * this.host.worldPerPixel(this.arrow.foot));
  }

  // ---- the ray and the screen ----

  rayAt(clientX: number, clientY: number): THREE.Ray {
    return cursorRay(this.host.camera(), this.host.rect(), clientX, clientY);
  }

  /** A world point's pixel in the host element; none outside the camera's depth range. */
  project = (p: THREE.Vector3): ScreenPoint | null => {
    const cam = this.host.camera();
    cam.updateMatrixWorld();
    const ndc = p.clone().project(cam);
    if (!(ndc.z >= -1 && ndc.z <= 1)) return null;
    const { width, height } = this.host.rect();
    return toScreen(p, cam, width, height);
  };

  private input(clientX: number, clientY: number): PickInput {
    const rect = this.host.rect();
    return {
      ray: this.rayAt(clientX, clientY),
      cursor: { x: clientX - rect.left, y: clientY - rect.top },
      project: this.project,
      worldPerPixel: this.host.worldPerPixel(),
      bodies: this.pickParts(),
      sources: this.host.sources(),
    };
  }

  // ---- bodies ----

  setPickBase(meshes: readonly BodyMesh[] | null): void {
    if (this.base) disposePickBase(this.base);
    this.base = meshes ? makePickBase(meshes) : null;
  }

  /** The pick base while one is set, else the drawn bodies. */
  pickBodies(): readonly BodyObj[] {
    return this.base ?? this.host.drawnBodies();
  }

  /**
   * The bodies as the pick sees them: faces of every body not hidden (pick base) or of the drawn
   * bodies whose faces show in the style; edges of every body not hidden.
   */
  private pickParts(): PickBody[] {
    const hidden = this.host.hiddenBodies();
    const fromBase = this.base !== null;
    return this.pickBodies().map((obj, index) => ({
      index,
      obj,
      faces: !hidden.has(index) && (fromBase || obj.mesh.visible),
      edges: !hidden.has(index),
    }));
  }

  /** The drawn bodies whose faces show in the style, as blockers of the view. */
  private drawnParts(): PickBody[] {
    const hidden = this.host.hiddenBodies();
    return this.host
      .drawnBodies()
      .map((obj, index) => ({ index, obj, faces: !hidden.has(index) && obj.mesh.visible, edges: !hidden.has(index) }));
  }

  // ---- picks ----

  pick(clientX: number, clientY: number, want: PickWant): Hit | null {
    return pickAt(this.input(clientX, clientY), want);
  }

  pickSketch3d(clientX: number, clientY: number, tol = 8): Hit | null {
    return pickSketch3dAt(this.input(clientX, clientY), tol);
  }

  pickRefAxis(clientX: number, clientY: number, skip?: string, tol = 7): Hit | null {
    return pickWorkAxisAt(this.input(clientX, clientY), skip, tol);
  }

  snapVertex(clientX: number, clientY: number, extra: readonly V3[] = [], radius = SNAP_RADIUS_PX): V3 | null {
    const rect = this.host.rect();
    const parts = this.drawnParts();
    return snapVertexAt(
      {
        cursor: { x: clientX - rect.left, y: clientY - rect.top },
        project: this.project,
        rayAt: (s) => this.rayAt(s.x + rect.left, s.y + rect.top),
        worldPerPixel: this.host.worldPerPixel(),
        blockers: parts,
        bodies: parts.filter((p) => p.edges),
      },
      extra,
      radius,
    );
  }

  pickMesh(clientX: number, clientY: number): MeshHit | null {
    const ray = this.rayAt(clientX, clientY);
    let best: (MeshHit & { distance: number }) | null = null;
    for (const o of this.host.scanMeshes()) {
      const mesh = o as THREE.Mesh;
      if (!mesh.isMesh || !mesh.visible) continue;
      mesh.updateMatrixWorld();
      const hit = rayTriangle(mesh, ray);
      if (hit && (!best || hit.distance < best.distance)) {
        best = {
          id: String(mesh.userData.scanId ?? ''),
          triangle: hit.triangle,
          point: v3(hit.point),
          distance: hit.distance,
        };
      }
    }
    return best && { id: best.id, triangle: best.triangle, point: best.point };
  }

  pickWorkPlane(clientX: number, clientY: number, work: string): V3 | null {
    const plane = this.host
      .sources()
      .planes()
      .find((p) => p.work === work);
    if (!plane) return null;
    const ray = this.rayAt(clientX, clientY);
    const hit = rayPlane(ray, new THREE.Vector3(...plane.plane.origin), new THREE.Vector3(...plane.plane.normal));
    if (!hit) return null;
    const face = faceDistance({ ray, bodies: this.pickParts() });
    const along = hit.clone().sub(ray.origin).dot(ray.direction);
    if (along < 0 || (face !== null && face < along - 1e-6)) return null;
    return v3(hit);
  }

  // ---- overlays ----

  highlight(items: readonly HighlightItem[], hovered: HighlightItem | null = null): void {
    drawHighlight(this.hlG, this.pickBodies(), items, hovered, this.host.line);
    this.host.request();
  }

  setMeasure(points: readonly V3[]): void {
    drawMeasure(this.measureG, points, this.host.line);
    this.host.request();
  }

  setMarkers(markers: Markers | null): void {
    drawMarkers(this.markersG, markers ?? {}, this.host.worldPerPixel(), this.host.line);
    this.host.request();
  }

  setGizmo(position: V3 | null, hot: GizmoHandle | null = null): void {
    disposeOverlay(this.gizmoG);
    this.gizmoAt = position ? new THREE.Vector3(...position) : null;
    this.gizmoG.visible = !!position;
    if (position) {
      this.gizmoG.add(makeGizmo(hot));
      this.gizmoG.position.set(...position);
    }
    this.frame();
    this.host.request();
  }

  pickGizmo(clientX: number, clientY: number): GizmoHandle | null {
    if (!this.gizmoAt) return null;
    const rect = this.host.rect();
    const scale = GIZMO_PX * this.host.worldPerPixel(this.gizmoAt);
    return gizmoHandleAt({ x: clientX - rect.left, y: clientY - rect.top }, this.project, this.gizmoAt, scale);
  }

  /** Where a drag on a handle from the press point to the current point moves `p0` (client points). */
  gizmoMove(handle: GizmoHandle, p0: V3, press: ScreenPoint, now: ScreenPoint, step = 1): V3 {
    return gizmoMoveBy(handle, p0, this.rayAt(press.x, press.y), this.rayAt(now.x, now.y), step);
  }

  setValueArrow(arrow: { position: V3; dir: V3 } | null, hot = false): void {
    disposeOverlay(this.arrowG);
    this.arrow = arrow
      ? { foot: new THREE.Vector3(...arrow.position), dir: new THREE.Vector3(...arrow.dir).normalize() }
      : null;
    this.arrowG.visible = !!arrow;
    if (arrow) {
      this.arrowG.add(makeValueArrow(hot));
      pointArrow(this.arrowG, arrow.position, arrow.dir);
    }
    this.frame();
    this.host.request();
  }

  pickValueArrow(clientX: number, clientY: number): boolean {
    if (!this.arrow) return false;
    const rect = this.host.rect();
    const scale = ARROW_PX * this.host.worldPerPixel(this.arrow.foot);
    return arrowGrabbed(
      { x: clientX - rect.left, y: clientY - rect.top },
      this.project,
      this.arrow.foot,
      this.arrow.dir,
      scale,
    );
  }

  /** Hides the overlays that extra fixed views leave out; answers how to show them again. */
  hideForAux(): () => void {
    const groups = [this.hlG, this.measureG, this.gizmoG, this.arrowG];
    const was = groups.map((g) => g.visible);
    for (const g of groups) g.visible = false;
    return () => groups.forEach((g, i) => (g.visible = was[i]));
  }
}
