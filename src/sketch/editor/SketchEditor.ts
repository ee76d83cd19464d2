// The sketch editor in the 3D view: exists while a 2D sketch is open. It takes the view's pointer
// and key input into sketch coordinates for its logic (`EditorCore`), draws the open sketch, the
// shape being drawn and the snap marker on the sketch plane with the scene's screen-width lines,
// keeps the typed boxes and dimension values as HTML labels (always plain text) and publishes the
// tool's prompt. Presses with Alt, a navigation mode or another button stay with the view.
import * as THREE from 'three';
import type { LineMaterial } from 'three/examples/jsm/lines/LineMaterial.js';
import { useStore, type StoreState } from '../../model/store';
import type { PlaneDef, SketchData, SketchFeature, V2, V3 } from '../../model/types';
import type { Scene } from '../../viewport/Scene';
import { planeMatrix } from '../../viewport/Scene';
import {
  dimDrawing,
  dimLabelAnchor,
  dimLabelText,
  dimTooltip,
  DIM_COLOR,
  glyphPlaces,
  isDimension,
  makeLabel,
  setLabel,
} from '../dims';
import type { Arrow } from '../dims';
import type { RegionOut } from '../../model/types';
import { computeRegions } from '../profiles/regions';
import { SketchIndex } from '../snap/geom';
import { entityPolys } from './entityPolys';
import { C, paletteRevision } from '../../viewport/scene/palette';
import { dotMaterial, dots } from '../../viewport/scene/dots';
import { MaterialCache } from '../../viewport/scene/materialCache';
import { EditorCore, type ContextInfo } from './core';
import { sketchKey } from './keys';
import { noteTool } from './menu';
import { sceneModel } from './sceneModel';
import { openEnds } from './draw/openEnds';
import { arrowMesh, disposeOwned, flatMaterial, regionMesh } from './draw/meshes';
import { GlyphLayer } from './draw/glyphLayer';
import { KindButtons } from './draw/kindButtons';
import { HANDLE_DIAMOND_PX, HANDLE_FREE, HANDLE_LINE_PX, HANDLE_SET, shownHandles } from './draw/handles';
import { handleColor, handleDiamonds } from './draw/handleMarks';
import { circleChords } from './draw/chords';
import {
  AXIS_HALF,
  AXIS_OPACITY,
  AXIS_X,
  AXIS_Y,
  entityLook,
  FIXED,
  HOVERED,
  LINE_PX,
  MARK_LOOK,
  pointMarks,
  REGION_OPACITY,
  SELECTED,
  type EntityLook,
  type Picked,
} from './draw/style';

const st = (): StoreState => useStore.getState();

/** An HTML label on the sketch plane: typed boxes, dimension values and the value box. */
type LabelOut = { at: V2; text: string; className: string; title?: string };

const PREVIEW = 0x64d2ff;
const SNAP = 0xffd60a;
/** dashes of construction lines, in pixels */
const DASH_PX = 7;
const GAP_PX = 5;
const CLICK_PX = 16;
const SELECT_CLICK_PX = 5;
/** how far below the value box's centre the kind buttons start, in pixels */
const KIND_BUTTONS_GAP_PX = 12;
const PICK_PX = 8;

type Mats = Record<
  EntityLook | 'preview' | 'outline' | 'snap' | 'dim' | 'axisX' | 'axisY' | 'handleSet' | 'handleFree' | 'track',
  LineMaterial
>;

function circlePts(c: V2, r: number, a0 = 0, a1 = Math.PI * 2, n = 72): V2[] {
  const out: V2[] = [];
  const steps = Math.max(8, Math.ceil((n * (a1 - a0)) / (Math.PI * 2)));
  for (let i = 0; i <= steps; i++) {
    const a = a0 + ((a1 - a0) * i) / steps;
    out.push([c[0] + r * Math.cos(a), c[1] + r * Math.sin(a)]);
  }
  return out;
}

/** Line segments of polylines. */
function polySegs(polys: readonly (readonly V2[])[]): number[] {
  const out: number[] = [];
  for (const poly of polys) pushPoly(poly, out);
  return out;
}

function pushPoly(pts: readonly V2[], out: number[]): void {
  for (let i = 1; i < pts.length; i++) out.push(pts[i - 1][0], pts[i - 1][1], 0, pts[i][0], pts[i][1], 0);
}

/** Line segments of the sketch's entities, by how they are drawn, seen at `wpp` world units per pixel. */
function sketchSegments(s: SketchData, picked: Picked, wpp: number): Record<EntityLook, number[]> {
  const ix = new SketchIndex(s);
  const out: Record<EntityLook, number[]> = { selected: [], hovered: [], construction: [], fixed: [], plain: [] };
  const fixed = new Set(s.points.filter((q) => q.fixed).map((q) => q.id));
  for (const e of s.entities) {
    const into = out[entityLook(e, fixed, picked)];
    if (e.kind === 'line') {
      const l = ix.line(e.id);
      if (l) pushPoly(l, into);
    } else if (e.kind === 'circle' || e.kind === 'arc') {
      const rd = ix.round(e.id);
      if (!rd) continue;
      if (rd.arc) {
        const a0 = Math.atan2(rd.arc[0][1] - rd.c[1], rd.arc[0][0] - rd.c[0]);
        let a1 = Math.atan2(rd.arc[1][1] - rd.c[1], rd.arc[1][0] - rd.c[0]);
        if (a1 <= a0) a1 += Math.PI * 2;
        pushPoly(circlePts(rd.c, rd.r, a0, a1, circleChords(rd.r, wpp)), into);
      } else pushPoly(circlePts(rd.c, rd.r, 0, Math.PI * 2, circleChords(rd.r, wpp)), into);
    } else {
      for (const poly of entityPolys(e, ix) ?? []) pushPoly(poly, into);
    }
  }
  return out;
}

export class SketchEditor {
  readonly core = new EditorCore();
  private readonly group = new THREE.Group();
  /** the rubber-band shape and snap marker, redrawn on every move */
  private readonly previewG = new THREE.Group();
  /** the shaded closed profiles, rebuilt when the sketch object changes */
  private readonly regionG = new THREE.Group();
  private regionsOf: SketchData | null = null;
  private regions: RegionOut[] = [];
  /** the world size of a pixel the dimensions were last drawn for */
  private drawnWpp = 0;
  /** the dimension labels of the last sketch drawn */
  private dimLabelsOf: {
    sketch: SketchData;
    units: string;
    wpp: number;
    list: LabelOut[];
  } | null = null;
  /** the palette the sketch was last drawn in */
  private drawnPalette = paletteRevision();
  private readonly glyphs: GlyphLayer;
  /** the kind buttons of a new point pair's value box */
  private readonly kinds: KindButtons;
  private readonly mats: Mats;
  /** the line materials above, which live as long as the editor */
  private readonly lineMats: ReadonlySet<LineMaterial>;
  /** Fills and dots of the drawing, kept across redraws so their shader programs stay linked. */
  private readonly fills = new MaterialCache();
  private readonly layer: HTMLDivElement;
  private readonly labels: HTMLDivElement[] = [];
  private readonly plane: PlaneDef;
  private readonly yDir: V3;
  private readonly unsubscribe: () => void;
  private readonly stopFrames: () => void;
  private press: { x: number; y: number; took: boolean } | null = null;
  private disposed = false;

  constructor(
    private readonly scene: Scene,
    private readonly host: HTMLElement,
    feature: SketchFeature,
    private readonly onCursor: (at: { x: number; y: number } | null) => void,
  ) {
    this.plane = feature.plane;
    const [n, x] = [feature.plane.normal, feature.plane.xDir];
    this.yDir = [n[1] * x[2] - n[2] * x[1], n[2] * x[0] - n[0] * x[2], n[0] * x[1] - n[1] * x[0]];
    for (const g of [this.regionG, this.group, this.previewG]) {
      g.matrixAutoUpdate = false;
      g.matrix.copy(planeMatrix(feature.plane));
      g.renderOrder = 5;
      scene.editG.add(g);
    }
    scene.setSketchGrid(feature.plane);
    scene.setGroundVisible(false);
    this.core.model = sceneModel(scene, host, feature.plane);
    const line = (color: number, width: number, dashed = false, opacity = 1) =>
      scene.lineMat({ color, width, dashed, depthTest: false, opacity });
    this.mats = {
      selected: line(SELECTED, LINE_PX.selected),
      hovered: line(HOVERED, LINE_PX.hovered),
      construction: line(C.construction, LINE_PX.construction, true),
      fixed: line(FIXED, LINE_PX.fixed),
      plain: line(C.sketch, LINE_PX.plain),
      preview: line(PREVIEW, 1.5, true),
      snap: line(SNAP, 2),
      outline: line(SNAP, 1.5, true),
      dim: line(DIM_COLOR, 1),
      axisX: line(AXIS_X, 1, false, AXIS_OPACITY),
      axisY: line(AXIS_Y, 1, false, AXIS_OPACITY),
      handleSet: line(HANDLE_SET, HANDLE_LINE_PX, true),
      handleFree: line(HANDLE_FREE, HANDLE_LINE_PX, true),
      track: line(SNAP, 1.5, true),
    };
    this.lineMats = new Set(Object.values(this.mats));
    this.regionG.add(scene.fatLines([-AXIS_HALF, 0, 0, AXIS_HALF, 0, 0], this.mats.axisX));
    this.regionG.add(scene.fatLines([0, -AXIS_HALF, 0, 0, AXIS_HALF, 0], this.mats.axisY));
    this.layer = host.ownerDocument.createElement('div');
    this.layer.className = 'sk-labels';
    this.layer.dataset.testid = 'sketch-labels';
    host.appendChild(this.layer);
    this.kinds = new KindButtons(host.ownerDocument, () => this.redraw());
    this.layer.appendChild(this.kinds.el);
    this.glyphs = new GlyphLayer(this.layer, (id, add) => {
      const sel = st().sketchSel;
      st().setSketchSel(add ? (sel.includes(id) ? sel.filter((x) => x !== id) : [...sel, id]) : [id]);
    });
    this.unsubscribe = useStore.subscribe((now, before) => {
      if (now.sketchTool !== before.sketchTool) {
        this.core.reset();
        this.core.tracking.drop();
        noteTool(now.sketchTool);
      }
      if (
        now.sketch !== before.sketch ||
        now.sketchSel !== before.sketchSel ||
        now.dof !== before.dof ||
        now.solveOk !== before.solveOk ||
        now.options.showConstraints !== before.options.showConstraints ||
        now.sketchTool !== before.sketchTool
      ) {
        this.redraw();
      }
    });
    this.stopFrames = scene.addRenderListener(() => this.onFrame());
    noteTool(st().sketchTool);
    this.redraw();
  }

  get tool(): string {
    return st().sketchTool;
  }

  // ---- input ----

  /** The client point on the sketch plane, in sketch coordinates. */
  toSketch(clientX: number, clientY: number): V2 {
    const { origin, dir } = this.scene.cursorRay(clientX, clientY);
    const o = this.plane.origin;
    const n = this.plane.normal;
    const dn = dir[0] * n[0] + dir[1] * n[1] + dir[2] * n[2];
    const rel: V3 = [origin[0] - o[0], origin[1] - o[1], origin[2] - o[2]];
    const t = Math.abs(dn) < 1e-12 ? 0 : -(rel[0] * n[0] + rel[1] * n[1] + rel[2] * n[2]) / dn;
    const hit: V3 = [rel[0] + dir[0] * t, rel[1] + dir[1] * t, rel[2] + dir[2] * t];
    const x = this.plane.xDir;
    const y = this.yDir;
    return [hit[0] * x[0] + hit[1] * x[1] + hit[2] * x[2], hit[0] * y[0] + hit[1] * y[1] + hit[2] * y[2]];
  }

  private measureView(): void {
    const wpp = this.scene.worldPerPixel();
    this.core.wpp = wpp;
    this.core.tol = PICK_PX * wpp;
    this.core.gridStep = this.scene.gridStep();
  }

  /**
   * An event of the view's pointer, which the view offers the open sketch after its own widgets:
   * a press, a move, a release, leaving the view or a double click. Answers whether it took it.
   */
  pointer(e: PointerEvent | MouseEvent): boolean {
    switch (e.type) {
      case 'pointerdown':
        return this.onDown(e as PointerEvent);
      case 'pointermove':
        return this.onMove(e as PointerEvent);
      case 'pointerup':
        return this.onUp(e as PointerEvent);
      case 'pointerleave':
        return this.onLeave();
      case 'dblclick':
        return this.onDouble(e);
      default:
        return false;
    }
  }

  private onDown(e: PointerEvent): boolean {
    // other buttons, Alt and the navigation modes belong to the view's navigation
    if (e.button !== 0 || e.altKey || st().navMode) return false;
    if (this.scene.cubePick(e.clientX, e.clientY)) return false;
    // a glyph's own press selects its relation
    if ((e.target as Element | null)?.closest?.('.sk-glyph, .sk-kinds')) return false;
    this.measureView();
    const took = this.core.down(this.toSketch(e.clientX, e.clientY), e.shiftKey, {
      shift: e.shiftKey,
      ctrl: e.ctrlKey || e.metaKey,
    });
    this.press = { x: e.clientX, y: e.clientY, took };
    // a left drag in a sketch draws or drags; it never orbits
    this.scene.controls.enabled = false;
    this.redraw();
    return true;
  }

  private onMove(e: PointerEvent): boolean {
    this.measureView();
    const p = this.toSketch(e.clientX, e.clientY);
    const hovered = this.core.hovered;
    this.core.move(p);
    this.onCursor({ x: this.core.where()[0], y: this.core.where()[1] });
    this.showLabelTip(p);
    // a drag redraws through the store; otherwise only a new hover changes the sketch's drawing
    if (this.core.hovered !== hovered) this.redraw();
    else this.redrawPreview();
    return true;
  }

  private onUp(e: PointerEvent): boolean {
    const press = this.press;
    this.press = null;
    this.scene.controls.enabled = true;
    if (!press || e.button !== 0) return false;
    const travel = Math.hypot(e.clientX - press.x, e.clientY - press.y);
    const limit = this.tool === 'select' || this.tool === 'stretch' ? SELECT_CLICK_PX : CLICK_PX;
    this.core.up(this.toSketch(e.clientX, e.clientY), travel <= limit, {
      shift: e.shiftKey,
      ctrl: e.ctrlKey || e.metaKey,
    });
    this.redraw();
    return true;
  }

  private onDouble(e: MouseEvent): boolean {
    if (e.button !== 0 || e.altKey || st().navMode) return false;
    this.core.doubleClick(this.toSketch(e.clientX, e.clientY));
    this.redraw();
    return true;
  }

  private onLeave(): boolean {
    this.onCursor(null);
    this.showLabelTip(null);
    return false;
  }

  /**
   * The labels take no pointer events (presses on them reach the view), so the view itself carries
   * the tooltip of the dimension label under the pointer, and none elsewhere.
   */
  private showLabelTip(p: V2 | null): void {
    const s = st().sketch;
    const id = p && s ? this.core.labelHit(p) : null;
    const dim = id && s ? s.constraints.find((k) => k.id === id) : null;
    const tip = dim && s ? dimTooltip(s, dim, st().units) : '';
    if (tip) this.host.title = tip;
    else this.host.removeAttribute('title');
  }

  /** A key press, offered before the shortcuts; answers whether the sketch took it. */
  key(e: KeyboardEvent): boolean {
    if (!sketchKey(this.core, e)) return false;
    this.redraw();
    return true;
  }

  /** Escape from outside (the marking menu's Cancel). */
  escape(): boolean {
    this.core.escape();
    this.redraw();
    return true;
  }

  /** The marking menu's OK. */
  ok(): void {
    this.core.ok();
    this.redraw();
  }

  /** The marking menu's Cancel. */
  cancel(): void {
    this.core.cancel();
    this.redraw();
  }

  /** A right click at a client position: selects what lies there (unless busy) for the marking menu. */
  contextAt(clientX: number, clientY: number): ContextInfo {
    this.measureView();
    const info = this.core.contextAt(this.toSketch(clientX, clientY));
    this.redraw();
    return info;
  }

  /** A named editor operation from the ribbon, the marking menu or a key. */
  op(name: string): void {
    this.core.op(name);
    this.redraw();
  }

  // ---- drawing ----

  private clearGroup(g: THREE.Group = this.group): void {
    for (const o of [...g.children]) {
      g.remove(o);
      disposeOwned(o, this.isShared);
    }
  }

  private readonly isShared = (m: THREE.Material): boolean => this.fills.has(m) || this.lineMats.has(m as LineMaterial);

  /** A depth-free flat fill of `color`, kept across redraws. */
  private fill(color: number, opacity = 1): THREE.Material {
    return this.fills.get(`fill ${color} ${opacity}`, () => flatMaterial(color, opacity));
  }

  private add(segs: number[], mat: LineMaterial, g: THREE.Group = this.group): void {
    if (segs.length) g.add(this.scene.fatLines(segs, mat));
  }

  /** Redraws after a theme or palette change. */
  refresh(): void {
    this.regionsOf = null;
    this.redraw();
  }

  redraw(): void {
    if (this.disposed) return;
    const s = st().sketch;
    this.clearGroup();
    if (!s) {
      this.clearGroup(this.previewG);
      this.glyphs.show([], new Set());
      return;
    }
    const done = st().dof === 0 && st().solveOk;
    const lineColor = done ? C.sketchDone : C.sketch;
    this.mats.plain.color.setHex(lineColor);
    this.mats.construction.color.setHex(C.construction);
    this.mats.construction.dashSize = DASH_PX * this.core.wpp;
    this.mats.construction.gapSize = GAP_PX * this.core.wpp;
    this.drawRegions(s);
    const selected = new Set(st().sketchSel);
    const picked: Picked = { selected, hovered: this.core.hovered };
    const segs = sketchSegments(s, picked, this.core.wpp);
    for (const look of ['construction', 'plain', 'fixed', 'hovered', 'selected'] as const) {
      this.add(segs[look], this.mats[look]);
    }
    if (this.tool === 'select') this.drawHandles(s, selected);
    this.drawMarks(s, picked, lineColor);
    this.drawDims(s);
    this.glyphs.show(st().options.showConstraints ? glyphPlaces(s) : [], selected);
    // while drawing, clicks on labels go through to the geometry
    this.layer.dataset.drawing = String(this.tool !== 'select' && this.tool !== 'driven');
    this.redrawPreview();
  }

  /** The preview (rubber band, snap marker), the labels and the prompt. */
  private redrawPreview(): void {
    if (this.disposed) return;
    this.clearGroup(this.previewG);
    if (st().sketch) {
      this.add(this.previewSegs(), this.mats.preview, this.previewG);
      this.add(this.snapMark(), this.mats.snap, this.previewG);
      const stage = this.core.stage();
      if (stage?.kind === 'track') this.add([...stage.ref, 0, ...this.core.where(), 0], this.mats.track, this.previewG);
      this.add(polySegs(this.core.outlinePolys()), this.mats.outline, this.previewG);
    }
    this.publishPrompt();
    // the labels follow in the frame this asks for, placed with the camera it renders with
    this.scene.request();
  }

  /** The closed profiles, shaded; computed again only for a new sketch object, and not during a drag. */
  private drawRegions(s: SketchData): void {
    if (this.core.dragging) {
      this.regionG.children.slice(2).forEach((o) => (o.visible = false));
      return;
    }
    if (s !== this.regionsOf) {
      this.regionsOf = s;
      try {
        this.regions = computeRegions(s);
      } catch (e) {
        // the sketch is drawn without its shaded profiles; finishing it says what failed
        console.warn('Sketch: the closed profiles could not be found', e);
        this.regions = [];
      }
      for (const o of this.regionG.children.slice(2)) {
        this.regionG.remove(o);
        disposeOwned(o, this.isShared);
      }
      const mesh = regionMesh(this.regions, this.fill(C.region, REGION_OPACITY));
      if (mesh) this.regionG.add(mesh);
    }
    this.regionG.children.slice(2).forEach((o) => (o.visible = true));
  }

  /** Tangent handles of the selected splines: dashed lines to both ends and a diamond at each. */
  private drawHandles(s: SketchData, selected: ReadonlySet<string>): void {
    const segs = { set: [] as number[], free: [] as number[] };
    const handles = shownHandles(s, selected);
    for (const h of handles) for (const e of h.ends) pushPoly([h.at, e], h.set ? segs.set : segs.free);
    for (const m of [this.mats.handleSet, this.mats.handleFree]) {
      m.dashSize = 4 * this.core.wpp;
      m.gapSize = 3 * this.core.wpp;
    }
    this.add(segs.set, this.mats.handleSet);
    this.add(segs.free, this.mats.handleFree);
    for (const m of handleDiamonds(handles, HANDLE_DIAMOND_PX * this.core.wpp, (set) => this.fill(handleColor(set))))
      this.group.add(m);
  }

  private drawMarks(s: SketchData, picked: Picked, lineColor: number): void {
    const byKind = new Map<keyof typeof MARK_LOOK, number[]>();
    const put = (kind: keyof typeof MARK_LOOK, p: V2) => {
      const list = byKind.get(kind) ?? [];
      list.push(p[0], p[1], 0);
      byKind.set(kind, list);
    };
    for (const p of openEnds(s)) put('open', p);
    for (const m of pointMarks(s, picked)) put(m.kind, m.p);
    // larger marks first, so a smaller one on the same spot stays visible
    const order = [...byKind.keys()].sort((a, b) => MARK_LOOK[b].px - MARK_LOOK[a].px);
    for (const kind of order) {
      const look = MARK_LOOK[kind];
      const style = { color: look.color ?? lineColor, size: look.px, depthTest: false };
      const material = this.fills.get(`dot ${style.color} ${style.size}`, () => dotMaterial(style));
      this.group.add(dots(byKind.get(kind)!, style, material));
    }
  }

  /** Extension and dimension lines with arrowheads, sized for the current zoom. */
  private drawDims(s: SketchData): void {
    const wpp = this.core.wpp;
    this.drawnWpp = wpp;
    const segs: number[] = [];
    const arrows: Arrow[] = [];
    const list = s.constraints.filter(isDimension);
    if (this.core.value && !this.core.value.edit) list.push(this.core.value.c);
    for (const k of list) {
      const d = dimDrawing(s, k, wpp);
      if (!d) continue;
      for (const [a, b] of d.lines) segs.push(a[0], a[1], 0, b[0], b[1], 0);
      arrows.push(...d.arrows);
    }
    this.add(segs, this.mats.dim);
    const mesh = arrowMesh(arrows, this.fill(DIM_COLOR));
    if (mesh) this.group.add(mesh);
  }

  /** Every rendered frame: labels follow the view; a new zoom redraws the screen-sized parts. */
  private onFrame(): void {
    if (this.disposed) return;
    if (paletteRevision() !== this.drawnPalette) {
      this.drawnPalette = paletteRevision();
      this.refresh();
      return;
    }
    const wpp = this.scene.worldPerPixel();
    if (this.drawnWpp > 0 && Math.abs(wpp - this.drawnWpp) > 1e-6 * this.drawnWpp) {
      this.measureView();
      this.redraw();
      return;
    }
    this.placeLabels();
  }

  /** World box of the sketch's points and of its circles' and arcs' extents; empty without entities. */
  worldBounds(): THREE.Box3 {
    const box = new THREE.Box3();
    const s = st().sketch;
    if (!s || !s.entities.length) return box;
    const m = planeMatrix(this.plane);
    const put = (x: number, y: number) => box.expandByPoint(new THREE.Vector3(x, y, 0).applyMatrix4(m));
    for (const p of s.points) put(p.x, p.y);
    const ix = new SketchIndex(s);
    for (const e of s.entities) {
      const rd = e.kind === 'circle' || e.kind === 'arc' ? ix.round(e.id) : null;
      if (!rd) continue;
      put(rd.c[0] - rd.r, rd.c[1] - rd.r);
      put(rd.c[0] + rd.r, rd.c[1] + rd.r);
      put(rd.c[0] - rd.r, rd.c[1] + rd.r);
      put(rd.c[0] + rd.r, rd.c[1] - rd.r);
    }
    return box;
  }

  private square(p: V2, px: number, out: number[]): void {
    const h = px * this.core.wpp;
    pushPoly(
      [
        [p[0] - h, p[1] - h],
        [p[0] + h, p[1] - h],
        [p[0] + h, p[1] + h],
        [p[0] - h, p[1] + h],
        [p[0] - h, p[1] - h],
      ],
      out,
    );
  }

  /** The shape being drawn from the last click to where the next would land. */
  private previewSegs(): number[] {
    const out: number[] = [];
    for (const poly of this.core.previewPolys()) pushPoly(poly, out);
    return out;
  }

  private snapMark(): number[] {
    const out: number[] = [];
    if (this.core.snap && this.tool !== 'select') this.square(this.core.snap.p, 5, out);
    return out;
  }

  // ---- labels ----

  private screenOf(p: V2): { x: number; y: number } {
    const o = this.plane.origin;
    const x = this.plane.xDir;
    const y = this.yDir;
    return this.scene.toScreen([
      o[0] + p[0] * x[0] + p[1] * y[0],
      o[1] + p[0] * x[1] + p[1] * y[1],
      o[2] + p[0] * x[2] + p[1] * y[2],
    ]);
  }

  /** The labels: typed boxes by the cursor, the dimension value box and every dimension's value. */
  private labelSpecs(): LabelOut[] {
    const out: LabelOut[] = [];
    const s = st().sketch;
    if (!s) return out;
    const c = this.core;
    const at = c.where();
    const spec = c.spec();
    spec.forEach((b, i) => {
      const typed = c.boxes.texts[b.key];
      const shown = typed ?? (b.angle ? `${b.live.toFixed(1)}°` : b.live.toFixed(2));
      const active = i === c.boxes.active;
      out.push({
        at: [at[0] + (i * 70 + 16) * c.wpp, at[1] - 24 * c.wpp],
        text: `${b.prefix ?? ''}${shown}`,
        className: `sk-box${active ? ' active' : ''}${c.boxes.locks[b.key] !== undefined ? ' locked' : ''}${active && c.boxes.error ? ' error' : ''}`,
        ...(active && c.boxes.error ? { title: c.boxes.error } : {}),
      });
    });
    out.push(...this.dimLabels(s));
    out.push(...c.toolLabels());
    if (c.precise.open) {
      (['x', 'y'] as const).forEach((k, i) => {
        const active = c.precise.active === i;
        out.push({
          at: [at[0] + (i * 70 + 16) * c.wpp, at[1] - 24 * c.wpp],
          text: `${k.toUpperCase()} ${c.precise[k]}`,
          className: `sk-box precise${active ? ' active' : ''}${active && c.precise.error ? ' error' : ''}`,
          ...(active && c.precise.error ? { title: c.precise.error } : {}),
        });
      });
    }
    if (c.value) {
      const anchor = dimLabelAnchor(s, c.value.c, c.wpp) ?? at;
      out.push({
        at: anchor,
        // an existing dimension's box says which one it changes
        text: `${c.value.edit && c.value.c.name ? `${c.value.c.name} = ` : ''}${c.value.text}` || ' ',
        className: `sk-box active value${c.value.error ? ' error' : ''}`,
        ...(c.value.error ? { title: c.value.error } : {}),
      });
    }
    return out;
  }

  /** Every dimension's value label with its tooltip; worked out once per sketch, unit and zoom, as labels move every frame. */
  private dimLabels(s: SketchData): LabelOut[] {
    const units = st().units;
    const wpp = this.core.wpp;
    const was = this.dimLabelsOf;
    if (was?.sketch === s && was.units === units && was.wpp === wpp) return was.list;
    const list: LabelOut[] = [];
    for (const k of s.constraints) {
      if (!isDimension(k)) continue;
      const anchor = dimLabelAnchor(s, k, this.core.wpp);
      if (!anchor) continue;
      list.push({
        at: anchor,
        text: dimLabelText(s, k, units),
        className: k.driven ? 'sk-dim driven' : 'sk-dim',
        title: dimTooltip(s, k, units),
      });
    }
    this.dimLabelsOf = { sketch: s, units, wpp, list };
    return list;
  }

  private placeLabels(): void {
    if (this.disposed) return;
    this.glyphs.place((p) => this.screenOf(p));
    this.placeKindButtons();
    const specs = this.labelSpecs();
    while (this.labels.length < specs.length) {
      const el = makeLabel(this.host.ownerDocument, { text: '' });
      this.layer.appendChild(el);
      this.labels.push(el);
    }
    this.labels.forEach((el, i) => {
      const spec = specs[i];
      if (!spec) {
        el.style.display = 'none';
        return;
      }
      setLabel(el, { text: spec.text, className: spec.className, ...(spec.title ? { title: spec.title } : {}) });
      const p = this.screenOf(spec.at);
      el.style.display = '';
      el.style.transform = `translate(${Math.round(p.x)}px, ${Math.round(p.y)}px) translate(-50%, -50%)`;
    });
  }

  /** The kind buttons sit just under a new point pair's value box, and are hidden otherwise. */
  private placeKindButtons(): void {
    const v = this.core.value;
    const s = st().sketch;
    const anchor = v?.pair && !v.edit && s ? dimLabelAnchor(s, v.c, this.core.wpp) : null;
    if (!anchor || !v) {
      this.kinds.show(null, null);
      return;
    }
    const at = this.screenOf(anchor);
    this.kinds.show({ x: at.x, y: at.y + KIND_BUTTONS_GAP_PX }, v.c.kind);
  }

  private publishPrompt(): void {
    if (st().mode !== 'sketch') return;
    const next = this.core.prompt();
    const now = st().sketchPrompt;
    if (JSON.stringify(next) !== JSON.stringify(now)) st().setSketchPrompt(next);
  }

  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    if (st().sketchPrompt) st().setSketchPrompt(null);
    this.unsubscribe();
    this.stopFrames();
    this.core.model?.hover(null);
    this.glyphs.dispose();
    for (const g of [this.group, this.previewG, this.regionG]) {
      this.clearGroup(g);
      this.scene.editG.remove(g);
    }
    for (const m of Object.values(this.mats)) m.dispose();
    this.fills.dispose();
    this.layer.remove();
    this.scene.setSketchGrid(null);
    this.scene.setGroundVisible(true);
    this.scene.controls.enabled = true;
    this.onCursor(null);
    this.scene.request();
  }
}
