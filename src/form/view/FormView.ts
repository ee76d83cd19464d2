// The form in the 3D view: the smooth body (or the cage's own polygons), the cage with its
// vertices and creases, the primitive being placed, the hover and the selection, and the
// manipulator; the view's pointer turned into form actions (picking, selecting, dragging handles,
// placing the primitive). It draws into the scene it is mounted on and writes only the form store.
import * as THREE from 'three';
import type { PlaneDef, V3 } from '../../model/types';
import { useStore } from '../../model/store';
import type { Scene } from '../../viewport/Scene';
import { cagePatches, SurfacePreview, tessellate, type SurfaceMesh } from '../acc';
import {
  creaseSet,
  edgeLoop,
  edgeMap,
  ek,
  ekPair,
  emptySelection,
  faceLoop,
  faceNormal,
  selVerts,
  type Cage,
  type Selection,
} from '../cage';
import { apply as applyM3 } from '../cage/symmetry';
import { formActions, useForm, type DragVerts, type FormState } from '../store';
import { Manip, type Handle, type ManipView, type ScreenPt } from './manip';
import { applyXf, describeXf } from './xf';
import { previewResolution, surfaceOf, type BodySurface } from './surface';

export type Pick = { kind: 'v'; v: number } | { kind: 'e'; k: string } | { kind: 'f'; f: number };

export const FORM_COLORS = {
  selection: 0x6e5bf4,
  hover: 0xa497ff,
  cage: 0x2f6bff,
  cageLight: 0x1f4fd0,
  crease: 0xff9f0a,
  body: 0xc7d0dd,
  primSurface: 0x9fd0ff,
  primCage: 0x4fb3ff,
} as const;

interface Drag {
  handle: Handle;
  press: ScreenPt;
  base: Cage;
  moving: number[];
  /** after an Alt extrusion: the driving vertices with their twins, moved without the symmetry */
  twins: DragVerts['moving'] | null;
  centre: V3;
  axes: [V3, V3, V3];
}

/** Handles an Alt-press extrudes with: the move arrows and plane squares. */
const MOVE_HANDLES: ReadonlySet<Handle> = new Set(['tx', 'ty', 'tz', 'pxy', 'pyz', 'pxz']);

interface Press {
  x: number;
  y: number;
  shift: boolean;
  ctrl: boolean;
}

const WORLD_AXES: [V3, V3, V3] = [
  [1, 0, 0],
  [0, 1, 0],
  [0, 0, 1],
];

export class FormView {
  private readonly group = new THREE.Group();
  private readonly bodyG = new THREE.Group();
  private readonly overlayG = new THREE.Group();
  private readonly manip: Manip;
  private surface: BodySurface | null = null;
  /** the smooth body kept across drags */
  private readonly preview = new SurfacePreview(previewResolution);
  private bodyMesh: THREE.Mesh | null = null;
  private drawn: { cage: Cage; display: string; tool: string; light: boolean } | null = null;
  private fitted = false;
  private drag: Drag | null = null;
  private press: Press | null = null;
  private hovered: Pick | null = null;
  private hotHandle: Handle | null = null;
  private frame = 0;
  private last: ScreenPt | null = null;
  private readonly tip: HTMLDivElement;
  private readonly rubber: HTMLDivElement;
  private boxing = false;
  private readonly off: (() => void)[] = [];

  constructor(private readonly scene: Scene) {
    const view: ManipView = {
      project: (p) => this.toClient(p),
      ray: (x, y) => scene.cursorRay(x, y),
    };
    this.manip = new Manip(view);
    this.group.add(this.bodyG, this.overlayG, this.manip.group);
    scene.scene.add(this.group);
    this.tip = document.createElement('div');
    this.tip.className = 'form-tip';
    this.tip.style.cssText =
      'position:absolute;pointer-events:none;display:none;padding:2px 6px;border-radius:4px;font:12px sans-serif;background:rgba(20,22,30,.85);color:#fff;z-index:5';
    this.host().appendChild(this.tip);
    this.rubber = document.createElement('div');
    this.rubber.className = 'form-box-select';
    this.rubber.style.cssText =
      'position:absolute;pointer-events:none;display:none;border:1px dashed #a497ff;background:rgba(110,91,244,.12);z-index:5';
    this.host().appendChild(this.rubber);
    this.fitted = useForm.getState().editId !== null;
    this.off.push(useForm.subscribe(() => this.draw()));
    // the cage's colour follows the theme
    this.off.push(useStore.subscribe((now, before) => now.options !== before.options && this.draw()));
    this.off.push(scene.addRenderListener(() => this.manip.rescale() && scene.request()));
    this.draw();
  }

  dispose(): void {
    cancelAnimationFrame(this.frame);
    for (const off of this.off) off();
    this.clear(this.bodyG);
    this.clear(this.overlayG);
    this.manip.dispose();
    this.group.removeFromParent();
    this.tip.remove();
    this.rubber.remove();
    this.host().style.cursor = '';
    this.scene.request();
  }

  private host(): HTMLElement {
    return this.scene.renderer.domElement.parentElement ?? document.body;
  }

  /** A world point's client pixel. */
  clientOf(p: V3): ScreenPt {
    return this.toClient(p);
  }

  /** The direction the camera looks along. */
  viewDir(): V3 {
    return this.scene.viewDir();
  }

  /** World length of one manipulator unit while it is shown. */
  manipUnit(): number | null {
    return this.manip.at ? this.manip.unit() : null;
  }

  /** The drawn body's box, or null without a body. */
  bodyBox(): [V3, V3] | null {
    const m = this.surface?.mesh;
    if (!m || !m.positions.length) return null;
    const box = new THREE.Box3().setFromBufferAttribute(new THREE.BufferAttribute(m.positions, 3));
    return [box.min.toArray() as V3, box.max.toArray() as V3];
  }

  private toClient(p: V3): ScreenPt {
    const r = this.scene.renderer.domElement.getBoundingClientRect();
    const s = this.scene.toScreen(p);
    return { x: s.x + r.left, y: s.y + r.top };
  }

  private clear(g: THREE.Group): void {
    for (const child of [...g.children]) this.drop(child);
  }

  /** Takes an object out of the scene and frees its geometry and materials. */
  private drop(child: THREE.Object3D): void {
    child.removeFromParent();
    child.traverse((o) => {
      const m = o as THREE.Mesh;
      m.geometry?.dispose();
      const mat = m.material as THREE.Material | THREE.Material[] | undefined;
      if (Array.isArray(mat)) mat.forEach((x) => x.dispose());
      else mat?.dispose();
    });
  }

  /** The form frame's axes, or nothing. */
  frameAxes(): [V3, V3, V3] | null {
    const f = useForm.getState().frame;
    if (!f) return null;
    const z = f.normal;
    const x = f.xDir;
    return [x, [z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]], z];
  }

  // ---- drawing ----

  private draw(): void {
    const s = useForm.getState();
    const tool = JSON.stringify(s.tool);
    const light = document.documentElement.dataset.theme === 'light';
    const d = this.drawn;
    if (!d || d.cage !== s.cage || d.display !== s.display || d.tool !== tool || d.light !== light) {
      const onlyMoved = d && d.display === s.display && d.tool === tool && d.light === light;
      if (!onlyMoved || !this.followBody(s, light)) this.drawBody(s, light);
      this.drawn = { cage: s.cage, display: s.display, tool, light };
    }
    this.drawOverlays(s);
    this.scene.request();
  }

  private lines(points: number[], color: number, width: number, opacity = 1, depthTest = true): THREE.Object3D {
    const mat = this.scene.lineMat({ color, width, opacity, depthTest });
    const l = this.scene.fatLines(points, mat);
    if (!depthTest) l.renderOrder = 900;
    return l;
  }

  private dots(points: number[], color: number, size: number, depthTest = true): THREE.Points {
    const g = new THREE.BufferGeometry();
    g.setAttribute('position', new THREE.Float32BufferAttribute(points, 3));
    const mat = new THREE.PointsMaterial({
      color,
      size,
      sizeAttenuation: false,
      depthTest,
      map: disc(),
      alphaTest: 0.5,
    });
    mat.toneMapped = false;
    const p = new THREE.Points(g, mat);
    p.renderOrder = depthTest ? 10 : 950;
    return p;
  }

  private cageLines(cage: Cage, color: number, opacity: number): THREE.Object3D[] {
    const creased = creaseSet(cage);
    const plain: number[] = [];
    const sharp: number[] = [];
    for (const key of edgeMap(cage).keys()) {
      const [a, b] = ekPair(key);
      (creased.has(key) ? sharp : plain).push(...cage.verts[a], ...cage.verts[b]);
    }
    const out: THREE.Object3D[] = [];
    if (plain.length) out.push(this.lines(plain, color, 1.6, opacity), this.lines(plain, color, 1, 0.22, false));
    if (sharp.length)
      out.push(
        this.lines(sharp, FORM_COLORS.crease, 3, opacity),
        this.lines(sharp, FORM_COLORS.crease, 1.5, 0.35, false),
      );
    return out;
  }

  /**
   * A cage whose vertices moved (a drag step) with the smooth body drawn: the body's buffers are
   * brought up to date in place, only the ranges that changed sent to the GPU, and the cage drawn
   * again. False when the body has to be made afresh.
   */
  private followBody(s: FormState, light: boolean): boolean {
    const mesh = this.bodyMesh;
    const drawn = this.surface;
    if (!mesh || !drawn || drawn.box || s.display !== 'smooth' || !s.cage.faces.length || formActions.toolCage())
      return false;
    const next = surfaceOf(s.cage, s.display, this.preview);
    if (next.box || !next.changed || next.mesh !== drawn.mesh) {
      this.drawBody(s, light, next);
      return true;
    }
    this.surface = next;
    if (next.changed.length) {
      const g = mesh.geometry;
      for (const name of ['position', 'normal']) {
        const a = g.getAttribute(name) as THREE.BufferAttribute;
        a.clearUpdateRanges();
        for (const [from, to] of next.changed) a.addUpdateRange(3 * from, 3 * (to - from));
        a.needsUpdate = true;
      }
      g.computeBoundingSphere();
      g.boundingBox = null;
    }
    for (const child of [...this.bodyG.children]) if (child !== mesh) this.drop(child);
    this.drawCage(s, light);
    return true;
  }

  private drawCage(s: FormState, light: boolean): void {
    this.bodyG.add(...this.cageLines(s.cage, light ? FORM_COLORS.cageLight : FORM_COLORS.cage, 1));
    const used = new Set(s.cage.faces.flat());
    this.bodyG.add(
      this.dots(
        [...used].flatMap((v) => s.cage.verts[v]),
        0xffffff,
        8,
      ),
    );
  }

  private drawBody(s: FormState, light: boolean, made?: BodySurface): void {
    this.clear(this.bodyG);
    this.bodyMesh = null;
    this.surface = null;
    if (s.cage.faces.length) {
      const surface = made ?? surfaceOf(s.cage, s.display, this.preview);
      this.surface = surface;
      const mat = new THREE.MeshStandardMaterial({
        color: FORM_COLORS.body,
        metalness: 0.05,
        roughness: 0.42,
        side: THREE.DoubleSide,
        polygonOffset: true,
        polygonOffsetFactor: 1,
        polygonOffsetUnits: 1,
        flatShading: surface.box,
      });
      this.bodyMesh = new THREE.Mesh(meshGeometry(surface.mesh), mat);
      this.bodyMesh.name = 'form-body';
      this.bodyG.add(this.bodyMesh);
      this.drawCage(s, light);
    }
    const prim = formActions.toolCage();
    if (prim) {
      try {
        const patches = cagePatches(prim);
        const mesh = tessellate(patches, patches.levels ? 3 : 6);
        const mat = new THREE.MeshStandardMaterial({
          color: FORM_COLORS.primSurface,
          transparent: true,
          opacity: 0.55,
          depthWrite: false,
          side: THREE.DoubleSide,
        });
        this.bodyG.add(new THREE.Mesh(meshGeometry(mesh), mat));
      } catch {
        // a degenerate size while typing: the cage alone shows
      }
      this.bodyG.add(...this.cageLines(prim, FORM_COLORS.primCage, 0.9));
    }
    this.fitOnce(s, prim);
  }

  /** The first drawing of a new form frames its cage and primitive, if the part shows no bodies. */
  private fitOnce(s: FormState, prim: Cage | null): void {
    if (this.fitted) return;
    const pts = [...s.cage.verts, ...(prim?.verts ?? [])];
    if (!pts.length) return;
    this.fitted = true;
    if (useStore.getState().meshes.length > 0) return;
    const box = new THREE.Box3().setFromPoints(pts.map((p) => new THREE.Vector3(...p)));
    const grow = box.getSize(new THREE.Vector3()).length() * 0.45;
    box.expandByScalar(grow);
    this.scene.fitBox(box);
  }

  private drawOverlays(s: FormState): void {
    this.clear(this.overlayG);
    const items = (sel: Selection, color: number, hover: boolean) => {
      const cage = s.cage;
      const vs = sel.verts.filter((v) => v < cage.verts.length).flatMap((v) => cage.verts[v]);
      if (vs.length) this.overlayG.add(this.dots(vs, color, 11, false));
      const edges: number[] = [];
      for (const k of sel.edges) {
        const [a, b] = ekPair(k);
        if (cage.verts[a] && cage.verts[b]) edges.push(...cage.verts[a], ...cage.verts[b]);
      }
      for (const f of sel.faces) {
        const face = cage.faces[f];
        if (!face) continue;
        for (let i = 0; i < face.length; i++)
          edges.push(...cage.verts[face[i]], ...cage.verts[face[(i + 1) % face.length]]);
      }
      if (edges.length) this.overlayG.add(this.lines(edges, color, hover ? 2.6 : 3.2, 1, false));
      if (sel.faces.length && this.surface)
        this.overlayG.add(this.faceTint(new Set(sel.faces), color, hover ? 0.28 : 0.45));
    };
    if (this.hovered && !this.drag) items(pickSelection(this.hovered), FORM_COLORS.hover, true);
    items(s.sel, FORM_COLORS.selection, false);
    if (s.tool?.kind === 'face' && s.tool.pts.length) {
      const pts = s.tool.pts.flatMap((p) => (typeof p === 'number' ? (s.cage.verts[p] ?? []) : p));
      this.overlayG.add(this.dots(pts, FORM_COLORS.primCage, 10, false));
      const segs: number[] = [];
      for (let i = 3; i + 3 < pts.length; i += 3) segs.push(...pts.slice(i - 3, i + 3));
      if (segs.length) this.overlayG.add(this.lines(segs, FORM_COLORS.primCage, 2, 1, false));
    }
    if (this.drag) return;
    const moving = selVerts(s.cage, s.sel);
    if (!s.tool && moving.length) this.manip.show(centreOf(s.cage, moving), this.manipAxes(s), this.hotHandle);
    else this.manip.show(null, WORLD_AXES, null);
  }

  private faceTint(faces: Set<number>, color: number, opacity: number): THREE.Mesh {
    const m = this.surface!.mesh;
    const idx: number[] = [];
    for (let t = 0; t < m.tri2face.length; t++)
      if (faces.has(m.tri2face[t])) idx.push(m.indices[3 * t], m.indices[3 * t + 1], m.indices[3 * t + 2]);
    const g = new THREE.BufferGeometry();
    g.setAttribute('position', new THREE.BufferAttribute(m.positions, 3));
    g.setIndex(idx);
    const mat = new THREE.MeshBasicMaterial({
      color,
      transparent: true,
      opacity,
      depthTest: false,
      depthWrite: false,
      side: THREE.DoubleSide,
    });
    const mesh = new THREE.Mesh(g, mat);
    mesh.renderOrder = 800;
    return mesh;
  }

  private manipAxes(s: FormState): [V3, V3, V3] {
    if (s.space !== 'auto' || !s.sel.faces.length) return WORLD_AXES;
    const sum: V3 = [0, 0, 0];
    for (const f of s.sel.faces) if (s.cage.faces[f]) faceNormal(s.cage, f).forEach((x, i) => (sum[i] += x));
    const l = Math.hypot(...sum);
    if (l <= 1e-9) return WORLD_AXES;
    const z: V3 = [sum[0] / l, sum[1] / l, sum[2] / l];
    const base: V3 = Math.abs(z[2]) < 0.9 ? [0, 0, 1] : [0, 1, 0];
    let x: V3 = [base[1] * z[2] - base[2] * z[1], base[2] * z[0] - base[0] * z[2], base[0] * z[1] - base[1] * z[0]];
    const lx = Math.hypot(...x);
    x = [x[0] / lx, x[1] / lx, x[2] / lx];
    const y: V3 = [z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]];
    return [x, y, z];
  }

  // ---- picking ----

  private bodyDiag(): number {
    if (!this.bodyMesh) return 100;
    this.bodyMesh.geometry.computeBoundingBox();
    return this.bodyMesh.geometry.boundingBox!.getSize(new THREE.Vector3()).length();
  }

  /** Whether nothing of the body lies before the point, seen through its own screen position. */
  private visible(p: V3): boolean {
    if (!this.bodyMesh) return true;
    const at = this.toClient(p);
    const ray = this.scene.rayAt(at.x, at.y);
    const caster = new THREE.Raycaster(ray.origin, ray.direction);
    const hit = caster.intersectObject(this.bodyMesh, false)[0];
    if (!hit) return true;
    const depth = new THREE.Vector3(...p).sub(ray.origin).dot(ray.direction);
    return hit.distance >= depth - 0.02 * this.bodyDiag();
  }

  pickAt(x: number, y: number): Pick | null {
    const s = useForm.getState();
    const cage = s.cage;
    if (!cage.faces.length) return null;
    const filter = s.filter;
    if (filter === 'all' || filter === 'vertex') {
      let best: Pick | null = null;
      let bestD = 10;
      for (const v of new Set(cage.faces.flat())) {
        const p = this.toClient(cage.verts[v]);
        const d = Math.hypot(p.x - x, p.y - y);
        if (d < bestD && this.visible(cage.verts[v])) [best, bestD] = [{ kind: 'v', v }, d];
      }
      if (best || filter === 'vertex') return best;
    }
    if (filter === 'all' || filter === 'edge') {
      let best: Pick | null = null;
      let bestD = 7;
      for (const k of edgeMap(cage).keys()) {
        const [a, b] = ekPair(k);
        const pa = this.toClient(cage.verts[a]);
        const pb = this.toClient(cage.verts[b]);
        const dx = pb.x - pa.x;
        const dy = pb.y - pa.y;
        const l2 = dx * dx + dy * dy;
        const t = l2 > 0 ? Math.max(0, Math.min(1, ((x - pa.x) * dx + (y - pa.y) * dy) / l2)) : 0;
        const d = Math.hypot(x - pa.x - t * dx, y - pa.y - t * dy);
        const near: V3 = [0, 1, 2].map((i) => cage.verts[a][i] + t * (cage.verts[b][i] - cage.verts[a][i])) as V3;
        if (d < bestD && this.visible(near)) [best, bestD] = [{ kind: 'e', k }, d];
      }
      if (best || filter === 'edge') return best;
    }
    if (!this.bodyMesh || !this.surface) return null;
    const ray = this.scene.rayAt(x, y);
    const hit = new THREE.Raycaster(ray.origin, ray.direction).intersectObject(this.bodyMesh, false)[0];
    if (!hit || hit.faceIndex === undefined || hit.faceIndex === null) return null;
    return { kind: 'f', f: this.surface.mesh.tri2face[hit.faceIndex] };
  }

  // ---- pointer ----

  pointer(e: PointerEvent | MouseEvent): boolean {
    switch (e.type) {
      case 'pointerdown':
        return this.onDown(e as PointerEvent);
      case 'pointermove':
        return this.onMove(e as PointerEvent);
      case 'pointerup':
        return this.onUp(e as PointerEvent);
      case 'dblclick':
        return this.onDouble(e);
      default:
        return false;
    }
  }

  private onDown(e: PointerEvent): boolean {
    if (e.button !== 0) return false;
    if (this.scene.cubePick(e.clientX, e.clientY)) return false;
    const s = useForm.getState();
    const handle = s.tool ? null : this.manip.pick({ x: e.clientX, y: e.clientY });
    if (handle && this.manip.at) {
      formActions.beginDrag();
      const centre = this.manip.at;
      const axes = this.manip.axes;
      // Alt on a move handle pulls the picked faces (or open edges) out first
      const extruded = e.altKey && MOVE_HANDLES.has(handle) ? formActions.extrudeForDrag() : null;
      const cage = useForm.getState().cage;
      this.drag = {
        handle,
        press: { x: e.clientX, y: e.clientY },
        base: cage,
        moving: extruded ? extruded.moving.map((m) => m.v) : selVerts(cage, s.sel),
        twins: extruded?.moving ?? null,
        centre,
        axes,
      };
    } else if (e.altKey) {
      // Alt + drag orbits
      return false;
    } else {
      this.press = { x: e.clientX, y: e.clientY, shift: e.shiftKey, ctrl: e.ctrlKey || e.metaKey };
    }
    this.scene.controls.enabled = false;
    this.scene.renderer.domElement.setPointerCapture?.(e.pointerId);
    return true;
  }

  private onMove(e: PointerEvent): boolean {
    const d = this.drag;
    if (d) {
      const xf = this.manip.drag(d.handle, d.press, { x: e.clientX, y: e.clientY }, e.shiftKey);
      const moved = new Map<number, V3>();
      if (d.twins) {
        for (const { v, twins } of d.twins) {
          const from = d.base.verts[v];
          const to = applyXf(xf, from, d.centre, d.axes);
          moved.set(v, to);
          const step: V3 = [to[0] - from[0], to[1] - from[1], to[2] - from[2]];
          for (const t of twins) {
            const m = applyM3(t.m, step);
            const o = d.base.verts[t.v];
            moved.set(t.v, [o[0] + m[0], o[1] + m[1], o[2] + m[2]]);
          }
        }
        formActions.moveRaw(d.base, moved);
      } else {
        for (const v of d.moving) moved.set(v, applyXf(xf, d.base.verts[v], d.centre, d.axes));
        formActions.moveTo(d.base, moved, false);
      }
      if (xf.kind === 't') this.manip.show(d.centre.map((c, i) => c + xf.d[i]) as V3, d.axes, d.handle);
      const r = this.host().getBoundingClientRect();
      this.tip.textContent = describeXf(xf);
      this.tip.style.left = `${e.clientX - r.left + 16}px`;
      this.tip.style.top = `${e.clientY - r.top + 12}px`;
      this.tip.style.display = 'block';
      this.scene.request();
      return true;
    }
    if (e.buttons !== 0) {
      const p = this.press;
      if (!p) return false;
      if (!useForm.getState().tool && Math.hypot(e.clientX - p.x, e.clientY - p.y) > 5) this.showBox(p, e);
      return true;
    }
    this.last = { x: e.clientX, y: e.clientY };
    if (!this.frame) this.frame = requestAnimationFrame(() => this.hoverNow());
    return false;
  }

  private hoverNow(): void {
    this.frame = 0;
    const at = this.last;
    if (!at || this.drag) return;
    const s = useForm.getState();
    const handle = s.tool ? null : this.manip.pick(at);
    const item = handle || s.tool?.kind === 'prim' ? null : this.pickAt(at.x, at.y);
    this.host().style.cursor = handle ? 'grab' : item ? 'pointer' : '';
    if (handle !== this.hotHandle || !samePick(item, this.hovered)) {
      this.hotHandle = handle;
      this.hovered = item;
      this.draw();
    }
  }

  private onUp(e: PointerEvent): boolean {
    if (e.button !== 0) return false;
    this.scene.controls.enabled = true;
    if (this.drag) {
      this.drag = null;
      this.tip.style.display = 'none';
      this.draw();
      return true;
    }
    const press = this.press;
    this.press = null;
    if (!press) return false;
    const boxed = this.boxing;
    this.boxing = false;
    this.rubber.style.display = 'none';
    const s = useForm.getState();
    const click = Math.hypot(e.clientX - press.x, e.clientY - press.y) <= 8;
    if (s.tool) {
      if (click) this.toolClick(e.clientX, e.clientY);
      return true;
    }
    const mode = press.ctrl ? 'remove' : press.shift ? 'add' : 'set';
    if (boxed) {
      formActions.select(this.boxSelection(press, e), mode);
      return true;
    }
    const pick = this.pickAt(e.clientX, e.clientY);
    if (!pick) {
      if (mode === 'set') formActions.clearSel();
      return true;
    }
    const sel =
      s.filter === 'body' ? { ...emptySelection(), faces: s.cage.faces.map((_, i) => i) } : pickSelection(pick);
    formActions.select(sel, mode);
    return true;
  }

  private showBox(a: ScreenPt, b: ScreenPt): void {
    const r = this.host().getBoundingClientRect();
    this.boxing = true;
    Object.assign(this.rubber.style, {
      display: 'block',
      left: `${Math.min(a.x, b.x) - r.left}px`,
      top: `${Math.min(a.y, b.y) - r.top}px`,
      width: `${Math.abs(a.x - b.x)}px`,
      height: `${Math.abs(a.y - b.y)}px`,
    });
  }

  /** What a dragged box takes: its visible vertices, or the edges or faces wholly inside. */
  private boxSelection(a: ScreenPt, b: ScreenPt): Selection {
    const s = useForm.getState();
    const cage = s.cage;
    const [x0, x1] = [Math.min(a.x, b.x), Math.max(a.x, b.x)];
    const [y0, y1] = [Math.min(a.y, b.y), Math.max(a.y, b.y)];
    const inside = new Set<number>();
    for (const v of new Set(cage.faces.flat())) {
      const p = this.toClient(cage.verts[v]);
      if (p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1 && this.visible(cage.verts[v])) inside.add(v);
    }
    const sel = emptySelection();
    if (s.filter === 'edge') {
      for (const k of edgeMap(cage).keys()) if (ekPair(k).every((v) => inside.has(v))) sel.edges.push(k);
    } else if (s.filter === 'face' || s.filter === 'body') {
      cage.faces.forEach((f, i) => f.every((v) => inside.has(v)) && sel.faces.push(i));
    } else sel.verts.push(...inside);
    return sel;
  }

  /** A double click: the loop of the edge, or the loop of faces across the face's nearest edge. */
  private onDouble(e: MouseEvent): boolean {
    const s = useForm.getState();
    if (s.tool) return false;
    const pick = this.pickAt(e.clientX, e.clientY);
    if (!pick || pick.kind === 'v') return false;
    const sel = emptySelection();
    if (pick.kind === 'e') sel.edges.push(...edgeLoop(s.cage, pick.k));
    else {
      const face = s.cage.faces[pick.f];
      let near: string | undefined;
      let best = Infinity;
      face.forEach((v, i) => {
        const w = face[(i + 1) % face.length];
        const a = this.toClient(s.cage.verts[v]);
        const b = this.toClient(s.cage.verts[w]);
        const d = Math.hypot((a.x + b.x) / 2 - e.clientX, (a.y + b.y) / 2 - e.clientY);
        if (d < best) [best, near] = [d, ek(v, w)];
      });
      sel.faces.push(...faceLoop(s.cage, pick.f, near));
    }
    formActions.select(sel, e.shiftKey ? 'add' : 'set');
    return true;
  }

  private toolClick(x: number, y: number): void {
    const tool = useForm.getState().tool;
    if (tool?.kind === 'face') return this.faceClick(x, y);
    if (tool?.kind !== 'prim') return;
    // a click on a model face puts the primitive's plane onto it
    const hit = this.scene.pick(x, y, { faces: true });
    if (hit?.kind === 'face' && hit.normal) {
      const n = hit.normal;
      const l = Math.hypot(n[1], n[0]);
      const xDir: V3 = Math.abs(n[2]) < 0.9 && l > 0 ? [-n[1] / l, n[0] / l, 0] : [1, 0, 0];
      formActions.setTool({ plane: { origin: hit.point, normal: n, xDir }, center: hit.point });
      return;
    }
    const center = this.onPlane(tool.plane, x, y);
    if (center) formActions.setTool({ center });
  }

  /** A corner of the face being drawn: a used vertex near the cursor, else the point on the tool's plane. */
  private faceClick(x: number, y: number): void {
    const s = useForm.getState();
    if (s.tool?.kind !== 'face') return;
    let best = -1;
    let bestD = 12;
    for (const v of new Set(s.cage.faces.flat())) {
      const p = this.toClient(s.cage.verts[v]);
      const d = Math.hypot(p.x - x, p.y - y);
      if (d < bestD) [best, bestD] = [v, d];
    }
    if (best >= 0) return formActions.facePoint(best);
    const p = this.onPlane(s.tool.plane, x, y);
    if (p) formActions.facePoint(p);
  }

  /** Where the ray through the client point meets the plane, to 0.01 mm; null when it runs along it. */
  private onPlane(plane: PlaneDef, x: number, y: number): V3 | null {
    const ray = this.scene.cursorRay(x, y);
    const n = plane.normal;
    const denom = ray.dir[0] * n[0] + ray.dir[1] * n[1] + ray.dir[2] * n[2];
    if (Math.abs(denom) < 1e-12) return null;
    const o = plane.origin;
    const t = ((o[0] - ray.origin[0]) * n[0] + (o[1] - ray.origin[1]) * n[1] + (o[2] - ray.origin[2]) * n[2]) / denom;
    return [0, 1, 2].map((i) => Math.round((ray.origin[i] + t * ray.dir[i]) * 100) / 100) as V3;
  }
}

let discTexture: THREE.Texture | null = null;

/** A round dot with a dark rim, tinted by the points' colour (white stays white). */
function disc(): THREE.Texture {
  if (discTexture) return discTexture;
  const c = document.createElement('canvas');
  c.width = c.height = 32;
  const g = c.getContext('2d');
  if (g) {
    g.beginPath();
    g.arc(16, 16, 13, 0, 2 * Math.PI);
    g.fillStyle = '#ffffff';
    g.fill();
    g.lineWidth = 4;
    g.strokeStyle = '#1c2230';
    g.stroke();
  }
  discTexture = new THREE.CanvasTexture(c);
  return discTexture;
}

function pickSelection(p: Pick): Selection {
  const sel = emptySelection();
  if (p.kind === 'v') sel.verts.push(p.v);
  else if (p.kind === 'e') sel.edges.push(p.k);
  else sel.faces.push(p.f);
  return sel;
}

function samePick(a: Pick | null, b: Pick | null): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}

function centreOf(cage: Cage, vs: number[]): V3 {
  const c: V3 = [0, 0, 0];
  for (const v of vs) for (let i = 0; i < 3; i++) c[i] += cage.verts[v][i] / vs.length;
  return c;
}

function meshGeometry(m: SurfaceMesh): THREE.BufferGeometry {
  const g = new THREE.BufferGeometry();
  g.setAttribute('position', new THREE.BufferAttribute(m.positions, 3));
  g.setAttribute('normal', new THREE.BufferAttribute(m.normals, 3));
  g.setIndex(new THREE.BufferAttribute(m.indices, 1));
  g.computeBoundingSphere();
  return g;
}

let active: FormView | null = null;

/** The form view of the scene while the form environment shows, or none. */
export function activeForm(): FormView | null {
  return active;
}

/** Creates the form view on the scene and makes it the active one; gives back its unmounting. */
export function mountForm(scene: Scene): () => void {
  const view = new FormView(scene);
  active = view;
  return () => {
    view.dispose();
    if (active === view) active = null;
  };
}
