// The imperative 3D view: one WebGL canvas in the view's host element, composed of layers that
// each own their part of the scene (./layers): the cameras and their navigation, the lighting, the
// ground, the origin and work planes, the bodies of the last rebuild, the scan meshes, the sketches,
// the reference geometry, the editors' overlays and the corner overlays; the picking and its
// overlays (./pick) sit on top. It draws only when a frame is asked for; every change asks for one.
import * as THREE from 'three';
import type { BodyMesh } from '../model/report';
import type { ViewSettings } from '../model/options';
import type { PlaneDef, V3 } from '../model/types';
import type { OrbitControls } from 'three/examples/jsm/controls/OrbitControls.js';
import type { CameraPose, CameraRig } from './scene/camera';
import { fatLines as makeFatLines, LineMaterials, type LineStyle } from './scene/fatLines';
import { LabelCache } from './scene/gridLabels';
import { contextLabel } from './scene/info';
import type { AnalysisMode, RefItem, SceneColors, SketchInput, WorkPlaneInput } from './scene/inputs';
import { applyPalette, type SceneTheme } from './scene/palette';
import type { ScanMesh } from './scene/scanMeshes';
import { auxCamera } from './scene/aux';
import { gridStep, ORTHO_DISTANCE, type Vec3 } from './scene/views';
import type { LineMaterial } from 'three/examples/jsm/lines/LineMaterial.js';
import type { LineSegments2 } from 'three/examples/jsm/lines/LineSegments2.js';
import type { FrameTaker } from './frameTaker';
import { BodyLayer } from './layers/bodies';
import { CornerLayer } from './layers/corner';
import { EditorLayer } from './layers/editor';
import { GroundLayer } from './layers/ground';
import type { GridView } from './layers/gridView';
import { LightLayer } from './layers/lights';
import { Navigation, startBox, type NavMode, type PlaneRect } from './layers/navigation';
import { PlaneLayer } from './layers/planes';
import { RefLayer } from './layers/refGeometry';
import { ScanLayer } from './layers/scans';
import { SketchLayer } from './layers/sketches';
import { TakenFrames } from './layers/takenFrames';
import { Picker, type MeshHit } from './pick/picker';
import type { GizmoHandle } from './pick/gizmo';
import type { HighlightItem } from './pick/highlight';
import type { Markers } from './pick/overlays';
import { toScreen as toScreenPx, type ScreenPoint } from './pick/ray';
import { NO_SOURCES, type PickSources } from './pick/sources';
import type { Hit, PickWant } from './pick/types';
import type { BodyObj } from './scene/bodies';

export type { SceneTheme } from './scene/palette';
export type { NavMode, PlaneRect } from './layers/navigation';

// free helpers of the sketch drawing, and the records the view hands the scene
export { planeMatrix, pushGeom } from './scene/sketches';
export type { AnalysisMode, RefItem, SceneColors, SketchInput, WorkPlaneInput } from './scene/inputs';

export class Scene {
  readonly renderer: THREE.WebGLRenderer;
  readonly scene = new THREE.Scene();
  readonly rig: CameraRig;
  readonly controls: OrbitControls;
  /** the element the view draws in, whose pointer the view and the environments take */
  readonly host: HTMLElement;
  /** editor overlays: the sketch grid and whatever the sketch or form editor adds */
  readonly editG: THREE.Group;
  /** selected and hovered faces and edges */
  readonly hlG = new THREE.Group();
  /** measure points and their line */
  readonly measureG = new THREE.Group();
  /** the drawn planes, regions, pickable curves, work axes and 3D sketches the pick looks at */
  pickSources: PickSources = NO_SOURCES;

  // drawing content shared by the layers
  private readonly lineMats = new LineMaterials();
  private readonly labels = new LabelCache();
  // the layers, from the ground up
  private readonly nav: Navigation;
  private readonly lights: LightLayer;
  private readonly ground: GroundLayer;
  private readonly planes: PlaneLayer;
  private readonly bodies: BodyLayer;
  private readonly scans: ScanLayer;
  private readonly sketches: SketchLayer;
  private readonly refs: RefLayer;
  private readonly editor: EditorLayer;
  private readonly corner = new CornerLayer();
  private readonly taken: TakenFrames;
  private picker: Picker | null = null;

  private theme: SceneTheme = 'dark';
  private colors: SceneColors | null = null;
  private unitMm = 1;
  private wanted = true;
  private loop = 0;
  private disposed = false;
  /** the drawing buffer's size in CSS pixels, as last set */
  private size = { w: 0, h: 0 };
  private readonly renderListeners = new Set<() => void>();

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

    const request = () => this.request();
    this.ground = new GroundLayer(this.labels);
    this.planes = new PlaneLayer(request);
    this.bodies = new BodyLayer(this.renderer, () => this.bounds(), request);
    this.sketches = new SketchLayer(this.lineMats, request);
    this.editor = new EditorLayer(this.labels);
    this.editG = this.editor.group;
    this.lights = new LightLayer(this.renderer, this.scene);
    this.scene.add(
      this.ground.group,
      this.planes.originG,
      this.planes.workG,
      this.bodies.group,
      this.sketches.group,
      this.editor.group,
    );
    this.scans = new ScanLayer(this.scene, request);
    this.refs = new RefLayer(this.scene, this.lineMats, request);
    this.taken = new TakenFrames(this.bodies);
    applyPalette(this.theme, this.colors);
    this.corner.build(this.theme);
    this.planes.buildOrigin();
    this.renderer.localClippingEnabled = false;
    this.pickSources = {
      planes: () => this.planes.objects(),
      regions: () => this.sketches.regions,
      curves: () => this.sketches.curves,
      refs: () => this.refs.picks,
    };

    this.nav = new Navigation(host, this.renderer.domElement, () => this.cameraChanged());
    this.rig = this.nav.rig;
    this.controls = this.nav.controls;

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
      if (this.wanted || this.taken.refining) this.draw();
    };
    this.loop = requestAnimationFrame(tick);
  }

  get camera(): THREE.Camera {
    return this.rig.camera;
  }

  /** What the left button does without a modifier (null: it picks). */
  get navMode(): NavMode {
    return this.nav.navMode;
  }

  set navMode(mode: NavMode) {
    this.nav.navMode = mode;
  }

  /** Asks for a frame at the next animation tick. */
  request(): void {
    this.wanted = true;
  }

  /**
   * Follows the host element's size. An unchanged size leaves the drawing buffer alone: setting a
   * canvas's size allocates its buffer afresh and wipes the picture, which costs a frame.
   */
  resize(): void {
    const w = Math.max(1, this.host.clientWidth);
    const h = Math.max(1, this.host.clientHeight);
    if (w === this.size.w && h === this.size.h) return;
    this.size = { w, h };
    this.renderer.setSize(w, h, false);
    this.rig.setAspect(w / h);
    this.lineMats.setResolution(w, h);
    this.taken.resized();
    this.request();
  }

  dispose(): void {
    this.disposed = true;
    cancelAnimationFrame(this.loop);
    this.taken.drop();
    this.nav.dispose();
    this.picker?.dispose();
    for (const layer of [this.bodies, this.scans, this.ground, this.planes, this.sketches, this.editor, this.refs])
      layer.dispose();
    this.labels.dispose();
    this.corner.dispose();
    this.renderListeners.clear();
    this.lights.dispose();
    this.renderer.dispose();
    this.renderer.domElement.remove();
  }

  /**
   * Draws now and answers the frame as a PNG data URL, read in the same task as the drawing (the
   * canvas keeps no picture past its frame). What took the frames (the render studio) shows its
   * picture as it stands: the capture neither traces further nor starts it again.
   */
  capture(): string {
    const taker = this.taken.open;
    if (taker) {
      this.wanted = false;
      this.rig.camera.updateMatrixWorld();
      taker.still(this.rig.camera);
    } else {
      this.draw();
    }
    return this.renderer.domElement.toDataURL('image/png');
  }

  /**
   * Hands the view's frames to `taker` while it is open (the render studio), with the bodies as
   * they are now; gives back what takes them back. One taker at a time: a new one replaces the last.
   */
  handFramesTo(taker: FrameTaker): () => void {
    return this.taken.handTo(taker, () => this.request());
  }

  /** Geometries and textures the renderer holds and the shader programs it compiled. */
  rendererMemory(): { geometries: number; textures: number; programs: number } {
    const { memory, programs } = this.renderer.info;
    return { geometries: memory.geometries, textures: memory.textures, programs: programs?.length ?? 0 };
  }

  /** "<interface> · <GPU>", the graphics label of the view; empty when the GPU is not known. */
  rendererInfo(): string {
    return contextLabel(this.renderer.getContext());
  }

  // ---- camera (./layers/navigation.ts) ----

  /** Turns to a named view ("iso", "front", ... or "custom" along `dir`) about the current target. */
  setView(name: string, animate = true, dir?: Vec3): void {
    this.nav.setView(name, animate, dir);
  }

  /** Looks straight at a plane, its x direction to the right; frames `extent` unless it shows. */
  setPlaneView(plane: PlaneDef, centre: Vec3 | null, animate = true, extent?: PlaneRect): void {
    this.nav.setPlaneView(plane, centre, animate, extent);
  }

  /** Frames a box: its centre becomes the target and its diagonal fills the view. */
  fitBox(box: THREE.Box3): void {
    this.nav.fitBox(box);
  }

  /** Frames the drawn bodies, or the 100 mm cube round the origin when there are none. */
  fitAll(): void {
    const box = this.bounds();
    this.nav.fitBox(box.isEmpty() ? startBox() : box);
  }

  /** Frames the 100 mm cube round the origin, whatever is drawn. */
  fitStart(): void {
    this.nav.fitBox(startBox());
  }

  orbitBy(dx: number, dy: number): void {
    this.nav.orbitBy(dx, dy);
  }

  zoomBy(f: number): void {
    this.nav.zoomBy(f);
  }

  saveView(): CameraPose {
    return this.rig.pose();
  }

  restoreView(pose: CameraPose, animate = true): void {
    this.nav.restoreView(pose, animate);
  }

  /** World millimetres per CSS pixel at the target. */
  worldPerPixel(): number {
    return this.nav.worldPerPixel();
  }

  /** The world axis (0 X, 1 Y, 2 Z) the camera looks along most directly. */
  viewAxis(): 0 | 1 | 2 {
    return this.nav.viewAxis();
  }

  /** The grid and snap step of the current view, in mm. */
  gridStep(): number {
    return gridStep(this.nav.worldPerPixel(), this.unitMm);
  }

  /** The wheel's zoom speed (negative turns it round) and whether the right button orbits. */
  setNavigation(zoomSpeed: number, orbitRight: boolean): void {
    this.nav.setButtons(zoomSpeed, orbitRight);
  }

  // ---- settings that reach several layers ----

  setViewSettings(view: ViewSettings): void {
    this.nav.setPerspective(view.perspective);
    this.bodies.setStyle(view.style);
    this.ground.showGrid = view.grid;
    this.sketches.group.visible = view.sketches !== false;
    this.planes.workG.visible = view.workFeatures !== false;
    this.bodies.applyStyle();
    this.cameraChanged();
  }

  setTheme(theme: SceneTheme): void {
    if (theme === this.theme) return;
    this.theme = theme;
    this.paletteChanged();
  }

  /** The user's own grid and sketch colours ("#rrggbb", absent keeps the theme's). */
  setColors(colors: SceneColors | null): void {
    this.colors = colors ? { ...colors } : null;
    this.paletteChanged();
  }

  /** The document's unit in mm (1, or 25.4 for inches): the grid steps round in it. */
  setUnit(unitMm: number): void {
    this.unitMm = unitMm > 0 ? unitMm : 1;
    this.request();
  }

  // ---- the bodies (./layers/bodies.ts) and the scan meshes ----

  /**
   * Draws the bodies of a rebuild result (the reply's arrays are used as they are). A body at the
   * same index that is only moved (an assembly's part in a new place) keeps its objects.
   */
  setBodies(meshes: readonly BodyMesh[]): void {
    this.bodies.set(meshes);
    this.taken.bodiesChanged();
    this.bodies.applyStyle();
    // work planes are sized on the bodies
    if (this.planes.workInputs.length) this.setWorkPlanes(this.planes.workInputs);
  }

  setHiddenBodies(indices: readonly number[]): void {
    this.bodies.setHidden(indices);
  }

  /** The appearance id of each body index (absent ones wear the default). */
  setAppearances(ids: ReadonlyMap<number, string> | Readonly<Record<number, string>>): void {
    this.bodies.setAppearances(ids);
    this.taken.appearancesChanged();
    this.bodies.applyStyle();
  }

  /** Solids drawn see-through (while profiles are picked). */
  setGhost(on: boolean): void {
    this.bodies.setGhost(on);
  }

  /** An analysis view in place of the body materials, or none; the parameter is the draft angle or the section offset. */
  setAnalysis(mode: AnalysisMode | null, param = 0): void {
    this.bodies.setAnalysis(mode, param);
  }

  /** Rigid matrices per body index (three.js matrices or 16 numbers, column by column) while a drive animates them; none = rest pose. */
  setBodyTransforms(matrices: readonly (THREE.Matrix4 | ArrayLike<number> | null | undefined)[] | null): void {
    this.bodies.setTransforms(matrices);
  }

  /** The display matrix of each body by index (16 numbers, column by column); the identity at rest. */
  bodyTransforms(): number[][] {
    return this.bodies.transforms();
  }

  /** The box of all drawn bodies and scan meshes. */
  bounds(): THREE.Box3 {
    const box = new THREE.Box3();
    this.bodies.addBounds(box);
    this.scans.addBounds(box);
    return box;
  }

  /** Draws the visible scan meshes; `selectedId` glows. */
  setMeshes(meshes: readonly ScanMesh[], selectedId: string | null = null): void {
    this.scans.set(meshes, selectedId);
  }

  // ---- planes, sketches, reference geometry, grids and corner overlays ----

  /** Shows or hides the origin planes. */
  setPlanesVisible(on: boolean): void {
    this.planes.originG.visible = on;
    this.request();
  }

  /** The work planes; the selected one in the selection colour. */
  setWorkPlanes(list: readonly WorkPlaneInput[]): void {
    this.planes.setWork(list, this.bounds());
  }

  /** Raises the opacity of the origin or work plane of that name; null lowers them all. */
  hoverPlane(name: string | null): void {
    this.planes.hover(name);
  }

  /** The model's sketches, with how each is being picked. */
  setSketches(list: readonly SketchInput[]): void {
    this.sketches.set(list);
  }

  /** Colours the region under the cursor for a click on it; null restores every region. */
  hoverRegion(sketch: string | null, index: number | null, removeOnly = false): void {
    this.sketches.hoverRegion(sketch, index, removeOnly);
  }

  /** Work axes, work points, coordinate systems, 3D sketches and cosmetic threads. */
  setRefGeometry(items: readonly RefItem[]): void {
    this.refs.set(items, this.bounds());
  }

  /** Shows or hides the ground grid (it also follows the view settings' grid flag). */
  setGroundVisible(on: boolean): void {
    this.ground.visible = on;
    this.request();
  }

  /** The grid on the open sketch's plane, or none. */
  setSketchGrid(plane: PlaneDef | null): void {
    this.editor.setSketchPlane(plane);
    this.request();
  }

  /** The grid on a plane under the cursor while a sketch plane is chosen, or none; the same plane again changes nothing. */
  setPreviewGrid(plane: PlaneDef | null): void {
    if (this.editor.setPreviewPlane(plane)) this.request();
  }

  /** Whether the axis triad shows. */
  showTriad(on: boolean): void {
    this.corner.showTriad(on);
    this.request();
  }

  /** The view direction of the view cube's face, edge or corner under a client point, or null. */
  cubePick(clientX: number, clientY: number): Vec3 | null {
    const r = this.host.getBoundingClientRect();
    return this.corner.pick(clientX - r.left, clientY - r.top, this.rig.camera, this.rig.target, r.width);
  }

  /** A screen-width line material, kept at the view's resolution until it is disposed. */
  lineMat(style: LineStyle): LineMaterial {
    return this.lineMats.make(style);
  }

  /** A screen-width line through pairs of segment end points. */
  fatLines(points: ArrayLike<number>, material: LineMaterial): LineSegments2 {
    return makeFatLines(points, material);
  }

  // ---- picking ----
  // What lies under the cursor, vertex snaps, the pick base, and the highlight, measure, marker,
  // move-gizmo and value-arrow overlays; the work is done in ./pick, these members hand it the view.

  private get picking(): Picker {
    this.picker ??= new Picker(
      {
        camera: () => this.rig.camera,
        rect: () => this.host.getBoundingClientRect(),
        worldPerPixel: (at) => this.nav.worldPerPixelAt(at),
        drawnBodies: () => this.bodies.drawn,
        hiddenBodies: () => this.bodies.hiddenIndices,
        scanMeshes: () => this.scans.objects,
        sources: () => this.pickSources,
        line: (points, style) => this.fatLines(points, this.lineMat(style)),
        request: () => this.request(),
      },
      this.scene,
      this.hlG,
      this.measureG,
    );
    this.scene.updateMatrixWorld();
    return this.picker;
  }

  /** The ray from the camera through a client point. */
  rayAt(clientX: number, clientY: number): THREE.Ray {
    return this.picking.rayAt(clientX, clientY);
  }

  /** The cursor ray through a client point as plain numbers: its origin and unit direction. */
  cursorRay(clientX: number, clientY: number): { origin: V3; dir: V3 } {
    const r = this.picking.rayAt(clientX, clientY);
    return { origin: r.origin.toArray() as V3, dir: r.direction.toArray() as V3 };
  }

  /** The unit direction the camera looks along. */
  viewDir(): V3 {
    this.rig.camera.updateMatrixWorld();
    return this.rig.camera.getWorldDirection(new THREE.Vector3()).toArray() as V3;
  }

  /** A world point's pixel in the host element (add the element's client position for client pixels). */
  toScreen(point: V3): ScreenPoint {
    const { width, height } = this.host.getBoundingClientRect();
    this.rig.camera.updateMatrixWorld();
    return toScreenPx(new THREE.Vector3(...point), this.rig.camera, width, height);
  }

  pick(clientX: number, clientY: number, want: PickWant): Hit | null {
    return this.picking.pick(clientX, clientY, want);
  }

  pickSketch3d(clientX: number, clientY: number, tol = 8): Hit | null {
    return this.picking.pickSketch3d(clientX, clientY, tol);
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

  // ---- frames ----

  /** Calls `fn` after every main frame; answers a function that stops it. */
  addRenderListener(fn: () => void): () => void {
    this.renderListeners.add(fn);
    return () => this.renderListeners.delete(fn);
  }

  /**
   * Draws the bodies into another renderer through a fixed orthographic view along `dir` with `up`,
   * framed on the bodies; the ground, planes, editor and pick overlays stay out of it.
   */
  renderAux(renderer: THREE.WebGLRenderer, dir: Vec3, up: Vec3): void {
    const size = renderer.getSize(new THREE.Vector2());
    const cam = auxCamera(this.bounds(), dir, up, size.x / Math.max(1, size.y));
    const hidden = [this.ground.group, this.planes.originG, this.editor.group].filter((g) => g.visible);
    for (const g of hidden) g.visible = false;
    // the highlights, measure overlay, gizmo and value arrow stay out too
    const showPick = this.picker ? this.picker.hideForAux() : () => {};
    const relight = this.lights.lightFor(cam);
    renderer.localClippingEnabled = this.renderer.localClippingEnabled;
    renderer.render(this.scene, cam);
    relight();
    showPick();
    for (const g of hidden) g.visible = true;
  }

  /** Rebuilds what the palette colours: the grids, the view cube, the planes, sketches and body materials. */
  private paletteChanged(): void {
    applyPalette(this.theme, this.colors);
    this.corner.build(this.theme);
    this.bodies.paletteChanged(this.theme);
    this.planes.buildOrigin();
    this.setWorkPlanes(this.planes.workInputs);
    this.sketches.redraw();
    this.refs.redraw(this.bounds());
    this.bodies.applyStyle();
  }

  private cameraChanged(): void {
    this.request();
    this.taken.cameraChanged();
  }

  private draw(): void {
    this.wanted = false;
    const cam = this.rig.camera;
    this.rig.updateClipPlanes();
    cam.updateMatrixWorld();
    this.picker?.frame();
    this.lights.follow(cam, this.rig.target);
    const wpp = this.nav.worldPerPixel();
    const grid: GridView = {
      wpp,
      size: Math.max(this.host.clientWidth, this.host.clientHeight) * wpp,
      perspective: this.rig.perspective,
      target: this.rig.target,
      step: gridStep(wpp, this.unitMm),
      unitMm: this.unitMm,
      theme: this.theme,
    };
    this.ground.update(grid, this.editor.gridPlane !== null);
    this.editor.update(grid);
    this.ground.sizeLabels(wpp);
    this.editor.sizeLabels(wpp);
    const taker = this.taken.open;
    if (taker) {
      taker.frame(cam);
      return;
    }
    const w = Math.max(1, this.host.clientWidth);
    const h = Math.max(1, this.host.clientHeight);
    this.lights.prepare();
    this.renderer.setViewport(0, 0, w, h);
    this.renderer.clear();
    this.renderer.render(this.scene, cam);
    this.corner.render(this.renderer, cam, this.rig.target, w, h);
    this.renderer.setViewport(0, 0, w, h);
    for (const fn of [...this.renderListeners]) fn();
  }
}

// picking: ray helpers and the drag handles' sizes and handles
export { cursorRay, rayParam, rayPlane, toPlane, toScreen } from './pick/ray';
export { GIZMO_AXES, GIZMO_PLANES, GIZMO_PX } from './pick/gizmo';
export { ARROW_PX } from './pick/valueArrow';
