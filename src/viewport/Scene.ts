// The imperative 3D view: one WebGL canvas in the view's host element with its cameras and
// orbit navigation, the lighting, the ground grid, and the bodies of the last rebuild in the
// chosen visual style. It draws only when a frame is asked for; every change asks for one.
import * as THREE from 'three';
import { OrbitControls } from 'three/examples/jsm/controls/OrbitControls.js';
import type { ViewSettings, VisualStyle } from '../model/options';
import type { BodyMesh } from '../model/report';
import type { PlaneDef } from '../model/types';
import { disposeBodyObj, makeBodyObj, updateBodyObjs, type BodyObj } from './scene/bodies';
import { SceneEnvironment } from './scene/environment';
import { CameraRig, type CameraPose } from './scene/camera';
import { makeScanObject, type ScanMesh } from './scene/scanMeshes';
import { buildGrid, disposeTree, gridLayout, originAxes } from './scene/grid';
import { contextLabel } from './scene/info';
import { STYLE_LOOK, WIRE_EDGE } from './scene/styles';
import { AnalysisMaterials, ensureCurvatureColors } from './scene/analysis';
import { auxCamera } from './scene/aux';
import { fatLines as makeFatLines, LineMaterials, type LineStyle } from './scene/fatLines';
import {
  axisLabelSpots,
  buildLabels,
  groundLabelLimit,
  LabelCache,
  sizeLabels,
  sketchLabelLimit,
} from './scene/gridLabels';
import type {
  AnalysisMode,
  CurveObject,
  PlaneObject,
  RefItem,
  RefPickObject,
  RegionObject,
  SceneColors,
  SketchInput,
  WorkPlaneInput,
} from './scene/inputs';
import type { FrameTaker } from './frameTaker';
import { BodyLooks } from './scene/looks';
import { applyPalette, C, paletteRevision, userGridColors } from './scene/palette';
import { buildOriginPlanes, buildWorkPlanes, hoverPlanes } from './scene/planes';
import { buildRefGeometry } from './scene/refGeometry';
import { buildSketchGrid, samePlane, sketchGridColors, sketchGridLayout } from './scene/sketchGrid';
import { buildSketches, hoverRegions, planeMatrix } from './scene/sketches';
import { Triad, ViewCube } from './scene/viewCube';
import type { LineMaterial } from 'three/examples/jsm/lines/LineMaterial.js';
import type { LineSegments2 } from 'three/examples/jsm/lines/LineSegments2.js';
import type { V3 } from '../model/types';
import { Picker, type MeshHit } from './pick/picker';
import type { GizmoHandle } from './pick/gizmo';
import type { HighlightItem } from './pick/highlight';
import type { Markers } from './pick/overlays';
import { toScreen as toScreenPx, type ScreenPoint } from './pick/ray';
import { NO_SOURCES, type PickSources } from './pick/sources';
import type { Hit, PickWant } from './pick/types';
import {
  customUp,
  fitCamera,
  fitSize,
  gridStep,
  NAMED_VIEWS,
  ORTHO_DISTANCE,
  rectFitsView,
  worldPerPixel,
  type Vec3,
} from './scene/views';

/** A rectangle of a plane in the plane's own coordinates (along its x direction and its y). */
export interface PlaneRect {
  lo: readonly [number, number];
  hi: readonly [number, number];
}

export type NavMode = 'pan' | 'zoom' | 'orbit' | null;
export type SceneTheme = 'dark' | 'light';

// free helpers of the sketch drawing, and the records the view hands the scene
export { planeMatrix, pushGeom } from './scene/sketches';
export type { AnalysisMode, RefItem, SceneColors, SketchInput, WorkPlaneInput } from './scene/inputs';

/** No action for a mouse button (the controls ignore values they do not know). */
const NO_ACTION = -1 as THREE.MOUSE;

export class Scene {
  readonly renderer: THREE.WebGLRenderer;
  readonly scene = new THREE.Scene();
  readonly rig: CameraRig;
  readonly controls: OrbitControls;
  readonly gridG = new THREE.Group();
  /** origin planes */
  readonly planesG = new THREE.Group();
  /** work planes */
  readonly workG = new THREE.Group();
  readonly bodiesG = new THREE.Group();
  /** the model's sketches */
  readonly sketchesG = new THREE.Group();
  /** editor overlays: the sketch grid and whatever the sketch or form editor adds */
  readonly editG = new THREE.Group();
  /** called after every frame */
  onRender: (() => void) | null = null;
  /** called after every camera change */
  onCamera: (() => void) | null = null;
  navMode: NavMode = null;
  orbitRight = true;

  /** the element the view draws in, whose pointer the view and the environments take */
  readonly host: HTMLElement;
  private bodies: BodyObj[] = [];
  /** the scan meshes, added to the scene on first use */
  private meshesG: THREE.Group | null = null;
  private hiddenBodies = new Set<number>();
  private style: VisualStyle = 'shadedEdges';
  private showGrid = true;
  private theme: SceneTheme = 'dark';
  private unitMm = 1;
  private gridKey = '';
  private grid: THREE.Group | null = null;
  private readonly keyLight = new THREE.DirectionalLight(0xffffff, 1.4);
  /** the lit objects' environment map, made on first need (see scene/environment.ts) */
  private readonly environment: SceneEnvironment;
  private readonly depthMat = new THREE.MeshBasicMaterial({
    colorWrite: false,
    polygonOffset: true,
    polygonOffsetFactor: 1,
    polygonOffsetUnits: 1,
  });
  private readonly edgeMat = new THREE.LineBasicMaterial({ color: C.edge });
  private readonly hiddenMat = new THREE.LineBasicMaterial({
    color: C.edge,
    transparent: true,
    opacity: 0.3,
    depthTest: false,
    depthWrite: false,
  });
  private wanted = true;
  private loop = 0;
  private disposed = false;
  /** the drawing buffer's size in CSS pixels, as last set */
  private size = { w: 0, h: 0 };
  private readonly unlisten: (() => void)[] = [];
  // drawing content beyond the bodies
  private readonly lineMats = new LineMaterials();
  private readonly labels = new LabelCache();
  private readonly viewCube = new ViewCube();
  private readonly triad = new Triad();
  private readonly analysisMats = new AnalysisMaterials();
  private readonly looks = new BodyLooks(this.analysisMats.sectionPlane);
  private colors: SceneColors | null = null;
  private groundLabels: THREE.Group | null = null;
  private groundVisible = true;
  private showSketches = true;
  private showWork = true;
  private appearanceIds = new Map<number, string>();
  private ghost = false;
  private analysis: AnalysisMode | null = null;
  private analysisParam = 0;
  private originPlanes: PlaneObject[] = [];
  private workPlanes: PlaneObject[] = [];
  private workInputs: readonly WorkPlaneInput[] = [];
  private sketchInputs: readonly SketchInput[] = [];
  private drawnRegions: RegionObject[] = [];
  private drawnCurves: CurveObject[] = [];
  private refInputs: readonly RefItem[] = [];
  private refPicks: RefPickObject[] = [];
  /** reference geometry, added on first use */
  private refG: THREE.Group | null = null;
  private sketchGridPlane: PlaneDef | null = null;
  private previewGridPlane: PlaneDef | null = null;
  private sketchGrid: THREE.Group | null = null;
  private sketchGridLabels: THREE.Group | null = null;
  private sketchGridKey = '';
  private hoveredPlane: string | null = null;
  private readonly renderListeners = new Set<() => void>();
  /** what takes the frames while it is open (the render studio), once one is handed over */
  private frameTaker: FrameTaker | null = null;
  /** the appearances the frame taker last had, to tell a real change */
  private takerLooksKey = '';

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

    // made for the first frame that shows a lit body, not ahead of it: in a software renderer
    // making it holds the page for seconds, which right after start-up falls on the user's first
    // keys and clicks
    this.environment = new SceneEnvironment(this.renderer);
    this.scene.add(new THREE.HemisphereLight(0xffffff, 0x30303a, 1.1), this.keyLight, this.keyLight.target);

    this.gridG.add(originAxes());
    this.planesG.visible = false;
    this.scene.add(this.gridG, this.planesG, this.workG, this.bodiesG, this.sketchesG, this.editG);
    applyPalette(this.theme, this.colors);
    this.viewCube.build(this.theme);
    this.buildOriginPlanes();
    this.renderer.localClippingEnabled = false;
    this.pickSources = {
      planes: () => this.planeObjects(),
      regions: () => this.drawnRegions,
      curves: () => this.drawnCurves,
      refs: () => this.refPicks,
    };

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
      if (this.wanted || this.frameTaker?.refining) this.draw();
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
    this.frameTaker?.resized();
    this.request();
  }

  dispose(): void {
    this.disposed = true;
    cancelAnimationFrame(this.loop);
    this.frameTaker = null;
    for (const off of this.unlisten) off();
    this.controls.dispose();
    this.picker?.dispose();
    this.clearBodies();
    if (this.meshesG) disposeTree(this.meshesG);
    if (this.grid) disposeTree(this.grid);
    disposeTree(this.gridG);
    for (const g of [this.planesG, this.workG, this.sketchesG, this.editG]) disposeTree(g);
    if (this.refG) disposeTree(this.refG);
    this.labels.dispose();
    this.viewCube.dispose();
    this.triad.dispose();
    this.analysisMats.dispose();
    this.looks.clear();
    this.renderListeners.clear();
    for (const m of [this.depthMat, this.edgeMat, this.hiddenMat]) m.dispose();
    this.environment.dispose();
    this.renderer.dispose();
    this.renderer.domElement.remove();
  }

  /**
   * Draws now and answers the frame as a PNG data URL, read in the same task as the drawing (the
   * canvas keeps no picture past its frame). What took the frames (the render studio) shows its
   * picture as it stands: the capture neither traces further nor starts it again.
   */
  capture(): string {
    if (this.frameTaker?.open) {
      this.wanted = false;
      this.rig.camera.updateMatrixWorld();
      this.frameTaker.still(this.rig.camera);
    } else {
      this.draw();
    }
    return this.renderer.domElement.toDataURL('image/png');
  }

  // ---- frames taken by another drawing ----

  /**
   * Hands the view's frames to `taker` while it is open (the render studio), with the bodies as
   * they are now; gives back what takes them back. One taker at a time: a new one replaces the last.
   */
  handFramesTo(taker: FrameTaker): () => void {
    this.frameTaker = taker;
    this.takerLooksKey = this.looksKey();
    taker.setBodies(
      this.bodies.map((b) => b.mesh),
      this.appearanceIds,
    );
    return () => {
      if (this.frameTaker !== taker) return;
      this.frameTaker = null;
      this.request();
    };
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
  setPlaneView(plane: PlaneDef, centre: Vec3 | null, animate = true, extent?: PlaneRect): void {
    this.rig.finish();
    const from = this.rig.pose();
    const normal = new THREE.Vector3(...plane.normal).normalize();
    const origin = new THREE.Vector3(...plane.origin);
    let target = centre
      ? new THREE.Vector3(...centre)
      : from.target.clone().sub(normal.clone().multiplyScalar(from.target.clone().sub(origin).dot(normal)));
    const up = new THREE.Vector3().crossVectors(normal, new THREE.Vector3(...plane.xDir)).normalize();
    let distance = this.rig.perspective ? from.distance : ORTHO_DISTANCE;
    let zoom = from.zoom;
    if (extent) {
      // a sketch larger than the view, or beside it, is framed; one that shows keeps the zoom
      const xDir = new THREE.Vector3(...plane.xDir).normalize();
      const at = target.clone().sub(origin);
      const u0 = at.dot(xDir);
      const v0 = at.dot(up);
      const wpp = worldPerPixel(this.rig.perspective, distance, zoom, this.host.clientHeight);
      const lo = [extent.lo[0] - u0, extent.lo[1] - v0] as const;
      const hi = [extent.hi[0] - u0, extent.hi[1] - v0] as const;
      if (!rectFitsView(lo, hi, this.host.clientWidth, this.host.clientHeight, wpp)) {
        const mid = [(extent.lo[0] + extent.hi[0]) / 2, (extent.lo[1] + extent.hi[1]) / 2];
        target = origin.clone().add(xDir.multiplyScalar(mid[0])).add(up.clone().multiplyScalar(mid[1]));
        const size = Math.hypot(extent.hi[0] - extent.lo[0], extent.hi[1] - extent.lo[1]) || 100;
        ({ distance, zoom } = fitCamera(size, this.rig.perspective, zoom));
      }
    }
    this.rig.flyTo(
      {
        target,
        dir: normal,
        distance,
        zoom,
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

  /** The world axis (0 X, 1 Y, 2 Z) the camera looks along most directly. */
  viewAxis(): 0 | 1 | 2 {
    const d = this.rig.pose().dir;
    const a = [Math.abs(d.x), Math.abs(d.y), Math.abs(d.z)];
    return a[0] >= a[1] && a[0] >= a[2] ? 0 : a[1] >= a[2] ? 1 : 2;
  }

  /** The grid and snap step of the current view, in mm. */
  gridStep(): number {
    return gridStep(this.worldPerPixel(), this.unitMm);
  }

  // ---- content ----

  /**
   * Draws the bodies of a rebuild result (the reply's arrays are used as they are). A body at the
   * same index that is only moved (an assembly's part in a new place) keeps its objects.
   */
  setBodies(meshes: readonly BodyMesh[]): void {
    const face = this.looks.get(undefined);
    const make = (m: BodyMesh) => {
      const b = makeBodyObj(m, { face, edge: this.edgeMat, hidden: this.hiddenMat });
      this.bodiesG.add(b.hidden, b.mesh, b.edges);
      return b;
    };
    this.bodies = updateBodyObjs(this.bodies, meshes, make, (b) => this.dropBody(b));
    this.frameTaker?.setBodies(
      this.bodies.map((b) => b.mesh),
      this.appearanceIds,
    );
    this.applyStyle();
    // work planes are sized on the bodies
    if (this.workInputs.length) this.setWorkPlanes(this.workInputs);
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
    this.showSketches = view.sketches !== false;
    this.showWork = view.workFeatures !== false;
    this.sketchesG.visible = this.showSketches;
    this.workG.visible = this.showWork;
    this.applyStyle();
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

  /** Rebuilds what the palette colours: the grids, the view cube, the planes, sketches and body materials. */
  private paletteChanged(): void {
    applyPalette(this.theme, this.colors);
    this.viewCube.build(this.theme);
    this.looks.clear();
    this.buildOriginPlanes();
    this.setWorkPlanes(this.workInputs);
    this.setSketches(this.sketchInputs);
    if (this.refG) this.setRefGeometry(this.refInputs);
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

  // ---- drawn content besides the bodies ----

  /** The appearance id of each body index (absent ones wear the default). */
  setAppearances(ids: ReadonlyMap<number, string> | Readonly<Record<number, string>>): void {
    this.appearanceIds = new Map(
      ids instanceof Map ? ids : Object.entries(ids).map(([k, v]): [number, string] => [Number(k), v]),
    );
    const key = this.looksKey();
    if (key !== this.takerLooksKey) {
      this.takerLooksKey = key;
      this.frameTaker?.setBodies(
        this.bodies.map((b) => b.mesh),
        this.appearanceIds,
      );
    }
    this.applyStyle();
  }

  /** The appearance map as a key that changes only with its content. */
  private looksKey(): string {
    return JSON.stringify([...this.appearanceIds].sort((a, b) => a[0] - b[0]));
  }

  /** Solids drawn see-through (while profiles are picked). */
  setGhost(on: boolean): void {
    if (this.ghost === on) return;
    this.ghost = on;
    this.applyStyle();
  }

  /** An analysis view in place of the body materials, or none; the parameter is the draft angle or the section offset. */
  setAnalysis(mode: AnalysisMode | null, param = 0): void {
    this.analysis = mode;
    this.analysisParam = param;
    if (mode === 'draft') this.analysisMats.setDraftAngle(param);
    this.applyStyle();
  }

  /** Rigid matrices per body index (three.js matrices or 16 numbers, column by column) while a drive animates them; none = rest pose. */
  setBodyTransforms(matrices: readonly (THREE.Matrix4 | ArrayLike<number> | null | undefined)[] | null): void {
    this.bodies.forEach((b, i) => {
      const m = matrices?.[i] ?? null;
      for (const o of [b.mesh, b.edges, b.hidden]) {
        o.matrixAutoUpdate = false;
        if (m instanceof THREE.Matrix4) o.matrix.copy(m);
        else if (m) o.matrix.fromArray(m);
        else o.matrix.identity();
        o.matrixWorldNeedsUpdate = true;
      }
    });
    this.request();
  }

  /** The display matrix of each body by index (16 numbers, column by column); the identity at rest. */
  bodyTransforms(): number[][] {
    return this.bodies.map((b) => b.mesh.matrix.toArray());
  }

  /** Shows or hides the origin planes. */
  setPlanesVisible(on: boolean): void {
    this.planesG.visible = on;
    this.request();
  }

  /** Shows or hides the ground grid (it also follows the view settings' grid flag). */
  setGroundVisible(on: boolean): void {
    this.groundVisible = on;
    this.request();
  }

  /** The work planes; the selected one in the selection colour. */
  setWorkPlanes(list: readonly WorkPlaneInput[]): void {
    this.workInputs = list;
    disposeTree(this.workG);
    this.workG.clear();
    const drawn = buildWorkPlanes(list, this.bounds());
    this.workG.add(drawn.group);
    this.workPlanes = drawn.planes;
    hoverPlanes(this.workPlanes, this.hoveredPlane);
    this.request();
  }

  /** The model's sketches, with how each is being picked. */
  setSketches(list: readonly SketchInput[]): void {
    this.sketchInputs = list;
    disposeTree(this.sketchesG);
    this.sketchesG.clear();
    const drawn = buildSketches(list, this.lineMats);
    this.sketchesG.add(drawn.group);
    this.drawnRegions = drawn.regions;
    this.drawnCurves = drawn.curves;
    this.request();
  }

  /** Work axes, work points, coordinate systems, 3D sketches and cosmetic threads. */
  setRefGeometry(items: readonly RefItem[]): void {
    this.refInputs = items;
    if (!this.refG) {
      if (items.length === 0) return;
      this.refG = new THREE.Group();
      this.scene.add(this.refG);
    }
    disposeTree(this.refG);
    this.refG.clear();
    const drawn = buildRefGeometry(items, this.bounds(), this.lineMats);
    this.refG.add(drawn.group);
    this.refPicks = drawn.picks;
    this.request();
  }

  /** The grid on the open sketch's plane, or none. */
  setSketchGrid(plane: PlaneDef | null): void {
    this.sketchGridPlane = plane;
    this.sketchGridKey = '';
    this.request();
  }

  /** The grid on a plane under the cursor while a sketch plane is chosen, or none; the same plane again changes nothing. */
  setPreviewGrid(plane: PlaneDef | null): void {
    if (samePlane(plane, this.previewGridPlane)) return;
    this.previewGridPlane = plane;
    this.sketchGridKey = '';
    this.request();
  }

  /** Whether the axis triad shows. */
  showTriad(on: boolean): void {
    this.triad.visible = on;
    this.request();
  }

  /** The view direction of the view cube's face, edge or corner under a client point, or null. */
  cubePick(clientX: number, clientY: number): Vec3 | null {
    const r = this.host.getBoundingClientRect();
    return this.viewCube.pick(clientX - r.left, clientY - r.top, this.rig.camera, this.rig.target, r.width);
  }

  /** The drawn origin planes (while shown) and work planes (while shown), for picking. */
  planeObjects(): PlaneObject[] {
    return [...(this.planesG.visible ? this.originPlanes : []), ...(this.workG.visible ? this.workPlanes : [])];
  }

  /** Raises the opacity of the origin or work plane of that name; null lowers them all. */
  hoverPlane(name: string | null): void {
    this.hoveredPlane = name;
    hoverPlanes([...this.originPlanes, ...this.workPlanes], name);
    this.request();
  }

  /** Colours the region under the cursor for a click on it; null restores every region. */
  hoverRegion(sketch: string | null, index: number | null, removeOnly = false): void {
    hoverRegions(this.drawnRegions, sketch, index, removeOnly);
    this.request();
  }

  /** A screen-width line material, kept at the view's resolution until it is disposed. */
  lineMat(style: LineStyle): LineMaterial {
    return this.lineMats.make(style);
  }

  /** A screen-width line through pairs of segment end points. */
  fatLines(points: ArrayLike<number>, material: LineMaterial): LineSegments2 {
    return makeFatLines(points, material);
  }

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
    const hidden = [this.gridG, this.planesG, this.editG].filter((g) => g.visible);
    for (const g of hidden) g.visible = false;
    const showPick = this.hidePickOverlays();
    const env = this.scene.environment;
    this.scene.environment = null;
    const keyPos = this.keyLight.position.clone();
    const keyTarget = this.keyLight.target.position.clone();
    this.keyLight.position.set(0.5, 1, 0.8).applyQuaternion(cam.quaternion).multiplyScalar(1000).add(cam.position);
    this.keyLight.target.position.copy(cam.position).add(cam.getWorldDirection(new THREE.Vector3()));
    this.keyLight.updateMatrixWorld();
    this.keyLight.target.updateMatrixWorld();
    renderer.localClippingEnabled = this.renderer.localClippingEnabled;
    renderer.render(this.scene, cam);
    this.keyLight.position.copy(keyPos);
    this.keyLight.target.position.copy(keyTarget);
    this.scene.environment = env;
    showPick();
    for (const g of hidden) g.visible = true;
  }

  private buildOriginPlanes(): void {
    disposeTree(this.planesG);
    this.planesG.clear();
    const drawn = buildOriginPlanes();
    this.planesG.add(drawn.group);
    this.originPlanes = drawn.planes;
    hoverPlanes(this.originPlanes, this.hoveredPlane);
  }

  /** The box of all drawn bodies. */
  bounds(): THREE.Box3 {
    const box = new THREE.Box3();
    this.bodies.forEach((b, i) => {
      if (!this.hiddenBodies.has(i) && b.mesh.geometry.boundingBox) box.union(b.mesh.geometry.boundingBox);
    });
    // the scan meshes count too: fitting the view after an import frames them
    for (const m of this.meshesG?.children ?? []) {
      const g = (m as THREE.Mesh).geometry;
      if (g?.boundingBox) box.union(g.boundingBox);
    }
    return box;
  }

  get bodyCount(): number {
    return this.bodies.length;
  }

  private dropBody(b: BodyObj): void {
    this.bodiesG.remove(b.hidden, b.mesh, b.edges);
    disposeBodyObj(b);
  }

  private clearBodies(): void {
    for (const b of this.bodies) this.dropBody(b);
    this.bodies = [];
  }

  private applyStyle(): void {
    const look = STYLE_LOOK[this.style] ?? STYLE_LOOK.shadedEdges;
    this.edgeMat.color.setHex(look.wire ? WIRE_EDGE[this.theme] : C.edge);
    this.hiddenMat.color.copy(this.edgeMat.color);
    const section = this.analysis === 'section';
    const clip = section ? [this.analysisMats.sectionPlane] : null;
    this.renderer.localClippingEnabled = section;
    for (const m of [this.edgeMat, this.hiddenMat, this.depthMat]) m.clippingPlanes = clip;
    if (section) this.analysisMats.setSection(this.bounds(), this.analysisParam);
    this.bodies.forEach((b, i) => {
      const shown = !this.hiddenBodies.has(i);
      b.mesh.visible = shown && look.faces !== 'none';
      b.mesh.material = this.bodyMaterial(b, i, look.faces === 'depth');
      b.edges.visible = shown && look.edges;
      b.hidden.visible = shown && look.hiddenEdges;
    });
    this.request();
  }

  /** The material of a body's faces: the analysis view's, depth only, or its appearance (ghost, cut). */
  private bodyMaterial(b: BodyObj, index: number, depthOnly: boolean): THREE.Material {
    switch (this.analysis) {
      case 'zebra':
        return this.analysisMats.zebra;
      case 'draft':
        return this.analysisMats.draft;
      case 'curvature':
        ensureCurvatureColors(b.mesh.geometry);
        return this.analysisMats.curvature;
      default:
    }
    if (depthOnly) return this.depthMat;
    const variant = this.analysis === 'section' ? 'section' : this.ghost ? 'ghost' : 'plain';
    return this.looks.get(this.appearanceIds.get(index), variant);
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
    this.frameTaker?.cameraChanged();
    this.onCamera?.();
  }

  /** The plane of the sketch grid: the open sketch's, else the one previewed. */
  private gridPlane(): PlaneDef | null {
    return this.sketchGridPlane ?? this.previewGridPlane;
  }

  private updateGrid(): void {
    const grid = this.showGrid && this.groundVisible && !this.gridPlane();
    this.gridG.visible = grid;
    if (!grid) return;
    const wpp = this.worldPerPixel();
    const v = Math.max(this.host.clientWidth, this.host.clientHeight) * wpp;
    const half = v * (this.rig.perspective ? 3 : 1.6);
    const layout = gridLayout({
      step: this.gridStep(),
      unitMm: this.unitMm,
      half,
      x: this.rig.target.x,
      z: this.rig.target.z,
    });
    const key = `${layout.step}|${layout.cx}|${layout.cz}|${layout.extent}|${this.theme}|${paletteRevision()}`;
    if (key === this.gridKey) return;
    this.gridKey = key;
    if (this.grid) {
      this.gridG.remove(this.grid);
      disposeTree(this.grid);
    }
    if (this.groundLabels) this.gridG.remove(this.groundLabels);
    this.grid = buildGrid(layout, C.grid, C.gridMajor);
    const spots = axisLabelSpots(
      new THREE.Vector3(),
      new THREE.Vector3(1, 0, 0),
      new THREE.Vector3(0, 0, 1),
      [layout.cx, layout.cz],
      layout.step,
      groundLabelLimit(half, layout.step),
      this.unitMm,
    );
    this.groundLabels = buildLabels(spots, this.theme, this.labels);
    this.gridG.add(this.grid, this.groundLabels);
  }

  private updateSketchGrid(): void {
    const plane = this.gridPlane();
    if (!plane) {
      if (this.sketchGrid) this.dropSketchGrid();
      return;
    }
    const v = Math.max(this.host.clientWidth, this.host.clientHeight) * this.worldPerPixel();
    const step = this.gridStep();
    const layout = sketchGridLayout(plane, this.rig.target, step, v);
    const where = [...plane.origin, ...plane.xDir, ...plane.normal, step, layout.cx, layout.cy, layout.extent];
    const key = `${where.join('|')}|${this.theme}|${paletteRevision()}`;
    if (key === this.sketchGridKey && this.sketchGrid) return;
    this.dropSketchGrid();
    this.sketchGridKey = key;
    this.sketchGrid = buildSketchGrid(plane, layout, sketchGridColors(this.theme, userGridColors()));
    const spots = axisLabelSpots(
      new THREE.Vector3(),
      new THREE.Vector3(1, 0, 0),
      new THREE.Vector3(0, 1, 0),
      [layout.cx, layout.cy],
      step,
      sketchLabelLimit(v, step),
      this.unitMm,
    );
    this.sketchGridLabels = buildLabels(spots, this.theme, this.labels);
    this.sketchGridLabels.matrixAutoUpdate = false;
    this.sketchGridLabels.matrix.copy(planeMatrix(plane));
    this.editG.add(this.sketchGrid, this.sketchGridLabels);
  }

  private dropSketchGrid(): void {
    if (this.sketchGrid) {
      this.editG.remove(this.sketchGrid);
      disposeTree(this.sketchGrid);
    }
    if (this.sketchGridLabels) this.editG.remove(this.sketchGridLabels);
    this.sketchGrid = null;
    this.sketchGridLabels = null;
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
    this.updateSketchGrid();
    const wpp = this.worldPerPixel();
    sizeLabels(this.groundLabels, wpp);
    sizeLabels(this.sketchGridLabels, wpp);
    if (this.frameTaker?.open) {
      this.frameTaker.frame(cam);
      this.onRender?.();
      return;
    }
    const w = Math.max(1, this.host.clientWidth);
    const h = Math.max(1, this.host.clientHeight);
    this.environment.prepare(this.scene);
    this.renderer.setViewport(0, 0, w, h);
    this.renderer.clear();
    this.renderer.render(this.scene, cam);
    // the corner overlays, over the scene
    this.renderer.clearDepth();
    this.triad.render(this.renderer, cam, this.rig.target);
    this.viewCube.render(this.renderer, cam, this.rig.target, w, h);
    this.renderer.setViewport(0, 0, w, h);
    this.onRender?.();
    for (const fn of [...this.renderListeners]) fn();
  }
}

// picking: ray helpers and the drag handles' sizes and handles
export { cursorRay, rayParam, rayPlane, toPlane, toScreen } from './pick/ray';
export { GIZMO_AXES, GIZMO_PLANES, GIZMO_PX } from './pick/gizmo';
export { ARROW_PX } from './pick/valueArrow';
