// The form in the 3D view: the smooth body (or the cage's own polygons), the cage with its
// vertices and creases, the primitive being placed, the hover and the selection, and the
// manipulator. The view's pointer goes to the form's tools through their dispatcher
// (`tools/dispatch.ts`); this view is what they see of the scene. It draws into the scene it is
// mounted on and writes only the form store.
import * as THREE from 'three';
import type { PlaneDef, V3 } from '../../model/types';
import { useStore } from '../../model/store';
import { setOverlay } from '../../viewport/overlays';
import type { Scene } from '../../viewport/Scene';
import { C } from '../../viewport/scene/palette';
import { cagePatches, SurfacePreview, tessellate, type SurfaceMesh } from '../acc';
import { creaseSet, edgeMap, ekPair, faceNormal, selVerts, type Cage, type Selection } from '../cage';
import { formActions, useForm, type FormState } from '../store';
import { FORM_COLORS } from './colors';
import { Manip, type Handle, type ManipView, type ScreenPt } from './manip';
import { boxSelection, pickAt, pickSelection, samePick, type Pick, type PickView } from './pick';
import { previewResolution, surfaceOf, type BodySurface } from './surface';
import { FormInput, type FormInputHost } from './tools/dispatch';

/** The drag tip's place beside the pointer, in pixels. */
const TIP_OFFSET = { x: 16, y: 12 } as const;

const WORLD_AXES: [V3, V3, V3] = [
  [1, 0, 0],
  [0, 1, 0],
  [0, 0, 1],
];

export class FormView implements FormInputHost {
  private readonly group = new THREE.Group();
  private readonly bodyG = new THREE.Group();
  private readonly overlayG = new THREE.Group();
  readonly manip: Manip;
  private surface: BodySurface | null = null;
  /** the smooth body kept across drags */
  private readonly preview = new SurfacePreview(previewResolution);
  private bodyMesh: THREE.Mesh | null = null;
  private drawn: { cage: Cage; display: string; tool: string; light: boolean } | null = null;
  private fitted = false;
  private hovered: Pick | null = null;
  private hotHandle: Handle | null = null;
  private tipShown = false;
  private readonly rubber: HTMLDivElement;
  private readonly input: FormInput;
  private readonly picking: PickView;
  private readonly off: (() => void)[] = [];

  constructor(private readonly scene: Scene) {
    const view: ManipView = {
      project: (p) => this.toClient(p),
      ray: (x, y) => scene.cursorRay(x, y),
    };
    this.manip = new Manip(view);
    this.picking = {
      toClient: (p) => this.toClient(p),
      rayAt: (x, y) => scene.rayAt(x, y),
      viewDir: () => scene.viewDir(),
      body: () => (this.bodyMesh && this.surface ? { mesh: this.bodyMesh, surface: this.surface } : null),
    };
    this.input = new FormInput(this);
    this.group.add(this.bodyG, this.overlayG, this.manip.group);
    scene.scene.add(this.group);
    this.rubber = document.createElement('div');
    this.rubber.className = 'form-box-select';
    this.host().appendChild(this.rubber);
    this.fitted = useForm.getState().editId !== null;
    this.off.push(useForm.subscribe(() => this.draw()));
    // the cage's colour follows the theme
    this.off.push(useStore.subscribe((now, before) => now.options !== before.options && this.draw()));
    this.off.push(scene.addRenderListener(() => this.manip.rescale() && scene.request()));
    this.draw();
  }

  dispose(): void {
    this.input.dispose();
    for (const off of this.off) off();
    this.clear(this.bodyG);
    this.clear(this.overlayG);
    this.manip.dispose();
    this.group.removeFromParent();
    this.tip(null);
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
    if (this.hovered && !this.input.grabbing) items(pickSelection(this.hovered), C.hover, true);
    items(s.sel, C.select, false);
    if (s.tool?.kind === 'face' && s.tool.pts.length) {
      const pts = s.tool.pts.flatMap((p) => (typeof p === 'number' ? (s.cage.verts[p] ?? []) : p));
      this.overlayG.add(this.dots(pts, FORM_COLORS.primCage, 10, false));
      const segs: number[] = [];
      for (let i = 3; i + 3 < pts.length; i += 3) segs.push(...pts.slice(i - 3, i + 3));
      if (segs.length) this.overlayG.add(this.lines(segs, FORM_COLORS.primCage, 2, 1, false));
    }
    if (this.input.grabbing) return;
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

  // ---- what the tools see ----

  pickAt(x: number, y: number): Pick | null {
    return pickAt(this.picking, useForm.getState(), x, y);
  }

  boxSelection(a: ScreenPt, b: ScreenPt): Selection {
    return boxSelection(this.picking, useForm.getState(), a, b);
  }

  /** Where the ray through the client point meets the plane, to 0.01 mm; null when it runs along it. */
  onPlane(plane: PlaneDef, x: number, y: number): V3 | null {
    const ray = this.scene.cursorRay(x, y);
    const n = plane.normal;
    const denom = ray.dir[0] * n[0] + ray.dir[1] * n[1] + ray.dir[2] * n[2];
    if (Math.abs(denom) < 1e-12) return null;
    const o = plane.origin;
    const t = ((o[0] - ray.origin[0]) * n[0] + (o[1] - ray.origin[1]) * n[1] + (o[2] - ray.origin[2]) * n[2]) / denom;
    return [0, 1, 2].map((i) => Math.round((ray.origin[i] + t * ray.dir[i]) * 100) / 100) as V3;
  }

  modelFaceAt(x: number, y: number): { point: V3; normal: V3 } | null {
    const hit = this.scene.pick(x, y, { faces: true });
    return hit?.kind === 'face' && hit.normal ? { point: hit.point, normal: hit.normal } : null;
  }

  /** The drag's tip, in the view's tooltip beside the pointer. */
  tip(text: string | null, at?: ScreenPt): void {
    if (text === null || !at) {
      if (this.tipShown) setOverlay('tooltip', null);
      this.tipShown = false;
      return;
    }
    const r = this.host().getBoundingClientRect();
    setOverlay('tooltip', { x: at.x - r.left + TIP_OFFSET.x, y: at.y - r.top + TIP_OFFSET.y, text });
    this.tipShown = true;
  }

  redraw(): void {
    this.draw();
  }

  request(): void {
    this.scene.request();
  }

  onCube(x: number, y: number): boolean {
    return !!this.scene.cubePick(x, y);
  }

  capture(pointerId: number): void {
    this.scene.controls.enabled = false;
    this.scene.renderer.domElement.setPointerCapture?.(pointerId);
  }

  uncapture(): void {
    this.scene.controls.enabled = true;
  }

  box(a: ScreenPt | null, b?: ScreenPt): void {
    if (!a || !b) {
      this.rubber.style.display = 'none';
      return;
    }
    const r = this.host().getBoundingClientRect();
    Object.assign(this.rubber.style, {
      display: 'block',
      left: `${Math.min(a.x, b.x) - r.left}px`,
      top: `${Math.min(a.y, b.y) - r.top}px`,
      width: `${Math.abs(a.x - b.x)}px`,
      height: `${Math.abs(a.y - b.y)}px`,
    });
  }

  hover(handle: Handle | null, item: Pick | null): void {
    this.host().style.cursor = handle ? 'grab' : item ? 'pointer' : '';
    if (handle !== this.hotHandle || !samePick(item, this.hovered)) {
      this.hotHandle = handle;
      this.hovered = item;
      this.draw();
    }
  }

  // ---- pointer ----

  pointer(e: PointerEvent | MouseEvent): boolean {
    return this.input.pointer(e);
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
