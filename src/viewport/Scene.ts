// The imperative 3D view: one WebGL canvas in the view's host element with its cameras and
// orbit navigation, the lighting, the ground grid, and the bodies of the last rebuild in the
// chosen visual style. It draws only when a frame is asked for; every change asks for one.
import * as THREE from 'three';
import { OrbitControls } from 'three/examples/jsm/controls/OrbitControls.js';
import { RoomEnvironment } from 'three/examples/jsm/environments/RoomEnvironment.js';
import type { ViewSettings, VisualStyle } from '../model/options';
import type { BodyMesh } from '../model/report';
import type { PlaneDef } from '../model/types';
import { disposeBodyObj, makeBodyObj, type BodyObj } from './scene/bodies';
import { CameraRig, type CameraPose } from './scene/camera';
import { makeScanObject, type ScanMesh } from './scene/scanMeshes';
import { buildGrid, disposeTree, gridLayout, originAxes } from './scene/grid';
import { contextLabel } from './scene/info';
import { PALETTES, STYLE_LOOK, type Palette } from './scene/styles';
import type { V3 } from '../model/types';
import { Picker, type MeshHit } from './pick/picker';
import type { GizmoHandle } from './pick/gizmo';
import type { HighlightItem } from './pick/highlight';
import type { Markers } from './pick/overlays';
import type { ScreenPoint } from './pick/ray';
import { NO_SOURCES, type PickSources } from './pick/sources';
import type { Hit, PickWant } from './pick/types';
import {
  customUp,
  fitCamera,
  fitSize,
  gridStep,
  NAMED_VIEWS,
  ORTHO_DISTANCE,
  worldPerPixel,
  type Vec3,
} from './scene/views';

export type NavMode = 'pan' | 'zoom' | 'orbit' | null;
export type SceneTheme = 'dark' | 'light';

/** No action for a mouse button (the controls ignore values they do not know). */
const NO_ACTION = -1 as THREE.MOUSE;

export class Scene {
  readonly renderer: THREE.WebGLRenderer;
  readonly scene = new THREE.Scene();
  readonly rig: CameraRig;
  readonly controls: OrbitControls;
  readonly gridG = new THREE.Group();
  readonly bodiesG = new THREE.Group();
  /** called after every frame */
  onRender: (() => void) | null = null;
  /** called after every camera change */
  onCamera: (() => void) | null = null;
  navMode: NavMode = null;
  orbitRight = true;

  private readonly host: HTMLElement;
  private bodies: BodyObj[] = [];
  /** the scan meshes, added to the scene on first use */
  private meshesG: THREE.Group | null = null;
  private hiddenBodies = new Set<number>();
  private style: VisualStyle = 'shadedEdges';
  private showGrid = true;
  private theme: SceneTheme = 'dark';
  private palette: Palette = PALETTES.dark;
  private unitMm = 1;
  private gridKey = '';
  private grid: THREE.Group | null = null;
  private readonly keyLight = new THREE.DirectionalLight(0xffffff, 1.4);
  private readonly pmrem: THREE.PMREMGenerator;
  private readonly envMap: THREE.Texture;
  private readonly faceMat = new THREE.MeshStandardMaterial({
    color: PALETTES.dark.body,
    roughness: 0.45,
    metalness: 0.1,
    envMapIntensity: 0.55,
    polygonOffset: true,
    polygonOffsetFactor: 1,
    polygonOffsetUnits: 1,
  });
  private readonly depthMat = new THREE.MeshBasicMaterial({
    colorWrite: false,
    polygonOffset: true,
    polygonOffsetFactor: 1,
    polygonOffsetUnits: 1,
  });
  private readonly edgeMat = new THREE.LineBasicMaterial({ color: PALETTES.dark.edge });
  private readonly hiddenMat = new THREE.LineBasicMaterial({
    color: PALETTES.dark.edge,
    transparent: true,
    opacity: 0.3,
    depthTest: false,
    depthWrite: false,
  });
  private wanted = true;
  private loop = 0;
  private disposed = false;
  private readonly unlisten: (() => void)[] = [];

  constructor(host: HTMLElement) {
    this.host = host;
    this.renderer = new THREE.WebGLRenderer({ antialias: true, alpha: true, powerPreference: 'high-performance' });
    this.renderer.setPixelRatio(window.devicePixelRatio || 1);
    this.renderer.setClearColor(0x000000, 0);
    this.renderer.autoClear = false;
    this.renderer.toneMapping = THREE.ACESFilmicToneMapping;
    this.renderer.toneMappingExposure = 1;
    this.renderer.domElement.className = 'viewport-canvas';
    host.appendChild(this.renderer.domElement);

    this.pmrem = new THREE.PMREMGenerator(this.renderer);
    const room = new RoomEnvironment();
    this.envMap = this.pmrem.fromScene(room, 0.04).texture;
    room.dispose();
    this.scene.environment = this.envMap;
    this.scene.add(new THREE.HemisphereLight(0xffffff, 0x30303a, 1.1), this.keyLight, this.keyLight.target);

    this.gridG.add(originAxes());
    this.scene.add(this.gridG, this.bodiesG);

    this.rig = new CameraRig();
    this.controls = new OrbitControls(this.rig.camera, this.renderer.domElement);
    this.controls.target = this.rig.target;
    this.controls.enableDamping = false;
    this.controls.zoomToCursor = true;
    this.controls.rotateSpeed = 0.8;
    this.controls.screenSpacePanning = true;
    this.controls.addEventListener('change', () => this.cameraChanged());

    const press = (e: PointerEvent) => this.mapButtons(e);
    const menu = (e: Event) => e.preventDefault();
    host.addEventListener('pointerdown', press, { capture: true });
    host.addEventListener('contextmenu', menu);
    this.unlisten.push(
      () => host.removeEventListener('pointerdown', press, { capture: true }),
      () => host.removeEventListener('contextmenu', menu),
    );

    this.resize();
    this.rig.place({
      target: new THREE.Vector3(),
      dir: new THREE.Vector3(200, 160, 240).normalize(),
      distance: ORTHO_DISTANCE,
      zoom: 1,
      up: new THREE.Vector3(0, 1, 0),
    });
    this.setView('iso', false);
    this.fitAll();

    const tick = () => {
      if (this.disposed) return;
      this.loop = requestAnimationFrame(tick);
      if (this.rig.step()) this.cameraChanged();
      if (this.wanted) this.draw();
    };
    this.loop = requestAnimationFrame(tick);
  }

  get camera(): THREE.Camera {
    return this.rig.camera;
  }

  /** Asks for a frame at the next animation tick. */
  request(): void {
    this.wanted = true;
  }

  /** Follows the host element's size. */
  resize(): void {
    const w = Math.max(1, this.host.clientWidth);
    const h = Math.max(1, this.host.clientHeight);
    this.renderer.setSize(w, h, false);
    this.rig.setAspect(w / h);
    this.request();
  }

  dispose(): void {
    this.disposed = true;
    cancelAnimationFrame(this.loop);
    for (const off of this.unlisten) off();
    this.controls.dispose();
    this.picker?.dispose();
    this.clearBodies();
    if (this.meshesG) disposeTree(this.meshesG);
    if (this.grid) disposeTree(this.grid);
    disposeTree(this.gridG);
    for (const m of [this.faceMat, this.depthMat, this.edgeMat, this.hiddenMat]) m.dispose();
    this.envMap.dispose();
    this.pmrem.dispose();
    this.renderer.dispose();
    this.renderer.domElement.remove();
  }

  /** Draws now and answers the frame as a PNG data URL. */
  capture(): string {
    this.draw();
    return this.renderer.domElement.toDataURL('image/png');
  }

  /** "<interface> · <GPU>", the graphics label of the view. */
  rendererInfo(): string {
    return contextLabel(this.renderer.getContext());
  }

  // ---- camera ----

  /** Turns to a named view ("iso", "front", ... or "custom" along `dir`) about the current target. */
  setView(name: string, animate = true, dir?: Vec3): void {
    const named = NAMED_VIEWS[name === 'home' ? 'iso' : name];
    const view: readonly [Vec3, Vec3] | null = named ?? (name === 'custom' && dir ? [dir, customUp(dir)] : null);
    if (!view) return;
    this.rig.finish();
    const from = this.rig.pose();
    this.rig.flyTo(
      {
        target: from.target,
        dir: new THREE.Vector3(...view[0]).normalize(),
        distance: this.rig.perspective ? from.distance : ORTHO_DISTANCE,
        zoom: from.zoom,
        up: new THREE.Vector3(...view[1]),
      },
      animate,
    );
    this.cameraChanged();
  }

  /**
   * Looks straight at a plane (a sketch's), its x direction to the right; the target moves onto
   * the plane, to `centre` when given.
   */
  setPlaneView(plane: PlaneDef, centre: Vec3 | null, animate = true): void {
    this.rig.finish();
    const from = this.rig.pose();
    const normal = new THREE.Vector3(...plane.normal).normalize();
    const origin = new THREE.Vector3(...plane.origin);
    const target = centre
      ? new THREE.Vector3(...centre)
      : from.target.clone().sub(normal.clone().multiplyScalar(from.target.clone().sub(origin).dot(normal)));
    const up = new THREE.Vector3().crossVectors(normal, new THREE.Vector3(...plane.xDir)).normalize();
    this.rig.flyTo(
      {
        target,
        dir: normal,
        distance: this.rig.perspective ? from.distance : ORTHO_DISTANCE,
        zoom: from.zoom,
        up: up.lengthSq() > 0 ? up : new THREE.Vector3(0, 1, 0),
      },
      animate,
    );
    this.cameraChanged();
  }

  /** Frames a box: its centre becomes the target and its diagonal fills the view. */
  fitBox(box: THREE.Box3): void {
    this.rig.finish();
    const p = this.rig.pose();
    const size = box.isEmpty() ? 100 : fitSize(box.min.toArray(), box.max.toArray());
    const { distance, zoom } = fitCamera(size, this.rig.perspective, p.zoom);
    this.rig.place({
      ...p,
      target: box.isEmpty() ? new THREE.Vector3() : box.getCenter(new THREE.Vector3()),
      distance,
      zoom,
    });
    this.cameraChanged();
  }

  /** Frames the drawn bodies, or the 100 mm cube round the origin when there are none. */
  fitAll(): void {
    const box = this.bounds();
    this.fitBox(box.isEmpty() ? this.startBox() : box);
  }

  /** Frames the 100 mm cube round the origin, whatever is drawn. */
  fitStart(): void {
    this.fitBox(this.startBox());
  }

  private startBox(): THREE.Box3 {
    return new THREE.Box3(new THREE.Vector3(-50, -50, -50), new THREE.Vector3(50, 50, 50));
  }

  /** Turns the view by screen pixels: about world Y, then about the camera's right axis unless that looks straight down. */
  orbitBy(dx: number, dy: number): void {
    this.rig.finish();
    const p = this.rig.pose();
    const dir = p.dir.clone().applyAxisAngle(new THREE.Vector3(0, 1, 0), -0.008 * dx);
    const right = new THREE.Vector3().crossVectors(new THREE.Vector3(0, 1, 0), dir);
    if (right.lengthSq() > 1e-12) {
      const turned = dir.clone().applyAxisAngle(right.normalize(), -0.008 * dy);
      if (Math.abs(turned.y) < 0.995) dir.copy(turned);
    }
    this.rig.place({ ...p, dir: dir.normalize(), up: new THREE.Vector3(0, 1, 0) });
    this.cameraChanged();
  }

  /** Zooms by a factor: the perspective camera moves to 1/f of its distance, the orthographic one scales. */
  zoomBy(f: number): void {
    this.rig.finish();
    const p = this.rig.pose();
    if (this.rig.perspective) p.distance /= f;
    else p.zoom *= f;
    this.rig.place(p);
    this.cameraChanged();
  }

  saveView(): CameraPose {
    return this.rig.pose();
  }

  restoreView(pose: CameraPose, animate = true): void {
    this.rig.flyTo(pose, animate);
    this.cameraChanged();
  }

  /** World millimetres per CSS pixel at the target. */
  worldPerPixel(): number {
    const p = this.rig.pose();
    return worldPerPixel(this.rig.perspective, p.distance, p.zoom, this.host.clientHeight);
  }

  /** The grid and snap step of the current view, in mm. */
  gridStep(): number {
    return gridStep(this.worldPerPixel(), this.unitMm);
  }

  // ---- content ----

  /** Draws the bodies of a rebuild result (the reply's arrays are used as they are). */
  setBodies(meshes: readonly BodyMesh[]): void {
    this.clearBodies();
    this.bodies = meshes.map((m) => makeBodyObj(m, { face: this.faceMat, edge: this.edgeMat, hidden: this.hiddenMat }));
    for (const b of this.bodies) this.bodiesG.add(b.hidden, b.mesh, b.edges);
    this.applyStyle();
  }

  /** Draws the visible scan meshes; `selectedId` glows. */
  setMeshes(meshes: readonly ScanMesh[], selectedId: string | null = null): void {
    if (!this.meshesG) {
      this.meshesG = new THREE.Group();
      this.scene.add(this.meshesG);
    }
    disposeTree(this.meshesG);
    this.meshesG.clear();
    for (const m of meshes) if (m.visible !== false) this.meshesG.add(makeScanObject(m, m.id === selectedId));
    this.request();
  }

  setHiddenBodies(indices: readonly number[]): void {
    this.hiddenBodies = new Set(indices);
    this.applyStyle();
  }

  setViewSettings(view: ViewSettings): void {
    this.rig.setPerspective(view.perspective);
    this.controls.object = this.rig.camera;
    this.style = view.style;
    this.showGrid = view.grid;
    this.applyStyle();
    this.cameraChanged();
  }

  setTheme(theme: SceneTheme): void {
    this.theme = theme;
    this.palette = PALETTES[theme];
    this.gridKey = '';
    this.applyStyle();
  }

  /** The document's unit in mm (1, or 25.4 for inches): the grid steps round in it. */
  setUnit(unitMm: number): void {
    this.unitMm = unitMm > 0 ? unitMm : 1;
    this.request();
  }

  /** The wheel's zoom speed (negative turns it round) and whether the right button orbits. */
  setNavigation(zoomSpeed: number, orbitRight: boolean): void {
    this.controls.zoomSpeed = zoomSpeed;
    this.orbitRight = orbitRight;
  }

  /** The box of all drawn bodies. */
  bounds(): THREE.Box3 {
    const box = new THREE.Box3();
    this.bodies.forEach((b, i) => {
      if (!this.hiddenBodies.has(i) && b.mesh.geometry.boundingBox) box.union(b.mesh.geometry.boundingBox);
    });
    return box;
  }

  get bodyCount(): number {
    return this.bodies.length;
  }

  private clearBodies(): void {
    for (const b of this.bodies) {
      this.bodiesG.remove(b.hidden, b.mesh, b.edges);
      disposeBodyObj(b);
    }
    this.bodies = [];
  }

  private applyStyle(): void {
    const look = STYLE_LOOK[this.style] ?? STYLE_LOOK.shadedEdges;
    this.faceMat.color.setHex(this.palette.body);
    this.edgeMat.color.setHex(look.wire ? this.palette.wireEdge : this.palette.edge);
    this.hiddenMat.color.copy(this.edgeMat.color);
    this.bodies.forEach((b, i) => {
      const shown = !this.hiddenBodies.has(i);
      b.mesh.visible = shown && look.faces !== 'none';
      b.mesh.material = look.faces === 'depth' ? this.depthMat : this.faceMat;
      b.edges.visible = shown && look.edges;
      b.hidden.visible = shown && look.hiddenEdges;
    });
    this.request();
  }

  // ---- picking ----
  // What lies under the cursor, vertex snaps, the pick base, and the highlight, measure, marker,
  // move-gizmo and value-arrow overlays; the work is done in ./pick, these members hand it the view.

  /** selected and hovered faces and edges */
  readonly hlG = new THREE.Group();
  /** measure points and their line */
  readonly measureG = new THREE.Group();
  /** the drawn planes, regions, pickable curves, work axes and 3D sketches the pick looks at */
  pickSources: PickSources = NO_SOURCES;
  private picker: Picker | null = null;

  private get picking(): Picker {
    this.picker ??= new Picker(
      {
        camera: () => this.rig.camera,
        rect: () => this.host.getBoundingClientRect(),
        worldPerPixel: (at) => this.worldPerPixelAt(at),
        drawnBodies: () => this.bodies,
        hiddenBodies: () => this.hiddenBodies,
        scanMeshes: () => this.meshesG?.children ?? [],
        sources: () => this.pickSources,
        pixelRatio: () => this.renderer.getPixelRatio(),
        request: () => this.request(),
      },
      this.scene,
      this.hlG,
      this.measureG,
    );
    this.scene.updateMatrixWorld();
    return this.picker;
  }

  /** World length of a pixel at a point's depth (at the target for the orthographic camera). */
  private worldPerPixelAt(at?: THREE.Vector3): number {
    if (!at || !this.rig.perspective) return this.worldPerPixel();
    const cam = this.rig.persp;
    const depth = at.clone().sub(cam.position).dot(cam.getWorldDirection(new THREE.Vector3()));
    return worldPerPixel(true, Math.max(depth, 1e-6), 1, this.host.clientHeight);
  }

  /** The ray from the camera through a client point. */
  rayAt(clientX: number, clientY: number): THREE.Ray {
    return this.picking.rayAt(clientX, clientY);
  }

  /** A world point's pixel in the host element; none outside the camera's depth range. */
  toScreen(point: V3): ScreenPoint | null {
    return this.picking.project(new THREE.Vector3(...point));
  }

  pick(clientX: number, clientY: number, want: PickWant): Hit | null {
    return this.picking.pick(clientX, clientY, want);
  }

  pickSketch3d(clientX: number, clientY: number, tol = 8): Hit | null {
    return this.picking.pickSketch3d(clientX, clientY, tol);
  }

  pickRefAxis(clientX: number, clientY: number, skip?: string, tol = 7): Hit | null {
    return this.picking.pickRefAxis(clientX, clientY, skip, tol);
  }

  snapVertex(clientX: number, clientY: number, extra: readonly V3[] = [], radius = 14): V3 | null {
    return this.picking.snapVertex(clientX, clientY, extra, radius);
  }

  pickMesh(clientX: number, clientY: number): MeshHit | null {
    return this.picking.pickMesh(clientX, clientY);
  }

  pickWorkPlane(clientX: number, clientY: number, work: string): V3 | null {
    return this.picking.pickWorkPlane(clientX, clientY, work);
  }

  /** The part without the running command's preview, picked instead of the drawn bodies; null drops it. */
  setPickBase(meshes: readonly BodyMesh[] | null): void {
    this.picking.setPickBase(meshes);
  }

  /** The pick base while one is set, else the drawn bodies. */
  pickBodies(): readonly BodyObj[] {
    return this.picking.pickBodies();
  }

  highlight(items: readonly HighlightItem[], hovered: HighlightItem | null = null): void {
    this.picking.highlight(items, hovered);
  }

  setMeasure(points: readonly V3[]): void {
    this.picking.setMeasure(points);
  }

  setMarkers(markers: Markers | null): void {
    this.picking.setMarkers(markers);
  }

  setGizmo(position: V3 | null, hot: GizmoHandle | null = null): void {
    this.picking.setGizmo(position, hot);
  }

  pickGizmo(clientX: number, clientY: number): GizmoHandle | null {
    return this.picking.pickGizmo(clientX, clientY);
  }

  /** Where a drag on a gizmo handle from the press to the current client point moves `p0`. */
  gizmoMove(handle: GizmoHandle, p0: V3, press: ScreenPoint, now: ScreenPoint, step = 1): V3 {
    return this.picking.gizmoMove(handle, p0, press, now, step);
  }

  setValueArrow(arrow: { position: V3; dir: V3 } | null, hot = false): void {
    this.picking.setValueArrow(arrow, hot);
  }

  pickValueArrow(clientX: number, clientY: number): boolean {
    return this.picking.pickValueArrow(clientX, clientY);
  }

  /** Hides highlights, measure overlay, gizmo and value arrow (for extra views); answers how to show them again. */
  hidePickOverlays(): () => void {
    return this.picker ? this.picker.hideForAux() : () => {};
  }

  // ---- navigation and drawing ----

  /** Decides what each mouse button does for this press, before the controls see it. */
  private mapButtons(e: PointerEvent): void {
    const nav = { pan: THREE.MOUSE.PAN, zoom: THREE.MOUSE.DOLLY, orbit: THREE.MOUSE.ROTATE };
    const left = e.altKey
      ? e.shiftKey
        ? THREE.MOUSE.PAN
        : THREE.MOUSE.ROTATE
      : this.navMode
        ? nav[this.navMode]
        : NO_ACTION;
    const middle = e.shiftKey ? THREE.MOUSE.ROTATE : THREE.MOUSE.PAN;
    const right = e.shiftKey ? THREE.MOUSE.PAN : this.orbitRight ? THREE.MOUSE.ROTATE : NO_ACTION;
    this.controls.mouseButtons = { LEFT: left, MIDDLE: middle, RIGHT: right };
  }

  private cameraChanged(): void {
    this.request();
    this.onCamera?.();
  }

  private updateGrid(): void {
    const grid = this.showGrid;
    this.gridG.visible = grid;
    if (!grid) return;
    const wpp = this.worldPerPixel();
    const v = Math.max(this.host.clientWidth, this.host.clientHeight) * wpp;
    const layout = gridLayout({
      step: this.gridStep(),
      unitMm: this.unitMm,
      half: v * (this.rig.perspective ? 3 : 1.6),
      x: this.rig.target.x,
      z: this.rig.target.z,
    });
    const key = `${layout.step}|${layout.cx}|${layout.cz}|${layout.extent}|${this.theme}`;
    if (key === this.gridKey) return;
    this.gridKey = key;
    if (this.grid) {
      this.gridG.remove(this.grid);
      disposeTree(this.grid);
    }
    this.grid = buildGrid(layout, this.palette.grid, this.palette.gridMajor);
    this.gridG.add(this.grid);
  }

  private draw(): void {
    this.wanted = false;
    const cam = this.rig.camera;
    this.rig.updateClipPlanes();
    cam.updateMatrixWorld();
    this.picker?.frame();
    // the key light rides with the camera, above and to its right
    this.keyLight.position.set(0.5, 1, 0.8).applyQuaternion(cam.quaternion).multiplyScalar(1000).add(cam.position);
    this.keyLight.target.position.copy(this.rig.target);
    this.updateGrid();
    this.renderer.clear();
    this.renderer.render(this.scene, cam);
    this.onRender?.();
  }
}

// picking: ray helpers and the drag handles' sizes and handles
export { cursorRay, rayParam, rayPlane, toPlane, toScreen } from './pick/ray';
export { GIZMO_AXES, GIZMO_PLANES, GIZMO_PX } from './pick/gizmo';
export { ARROW_PX } from './pick/valueArrow';
