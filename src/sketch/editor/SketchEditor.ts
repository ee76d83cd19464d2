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
import { dimLabelText, isDimension, linFrame, makeLabel, setLabel } from '../dims';
import { SketchIndex } from '../snap/geom';
import { EditorCore } from './core';

const st = (): StoreState => useStore.getState();

const FREE = 0x3d9bff;
const DEFINED_DARK = 0xf2f4f7;
const DEFINED_LIGHT = 0x1d2230;
const CONSTRUCTION = 0xff9f0a;
const PREVIEW = 0x64d2ff;
const SNAP = 0xffd60a;
const SELECTED = 0xff9f0a;
const CLICK_PX = 16;
const SELECT_CLICK_PX = 5;
const PICK_PX = 8;

interface Mats {
  free: LineMaterial;
  defined: LineMaterial;
  construction: LineMaterial;
  selected: LineMaterial;
  preview: LineMaterial;
  snap: LineMaterial;
}

function circlePts(c: V2, r: number, a0 = 0, a1 = Math.PI * 2, n = 72): V2[] {
  const out: V2[] = [];
  const steps = Math.max(8, Math.ceil((n * (a1 - a0)) / (Math.PI * 2)));
  for (let i = 0; i <= steps; i++) {
    const a = a0 + ((a1 - a0) * i) / steps;
    out.push([c[0] + r * Math.cos(a), c[1] + r * Math.sin(a)]);
  }
  return out;
}

function pushPoly(pts: readonly V2[], out: number[]): void {
  for (let i = 1; i < pts.length; i++) out.push(pts[i - 1][0], pts[i - 1][1], 0, pts[i][0], pts[i][1], 0);
}

/** Line segments of the sketch's entities, by how they are drawn. */
function sketchSegments(s: SketchData, sel: ReadonlySet<string>): { plain: number[]; cons: number[]; sel: number[] } {
  const ix = new SketchIndex(s);
  const out = { plain: [] as number[], cons: [] as number[], sel: [] as number[] };
  for (const e of s.entities) {
    const into = sel.has(e.id) ? out.sel : e.construction ? out.cons : out.plain;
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
        pushPoly(circlePts(rd.c, rd.r, a0, a1), into);
      } else pushPoly(circlePts(rd.c, rd.r), into);
    }
  }
  return out;
}

export class SketchEditor {
  readonly core = new EditorCore();
  private readonly group = new THREE.Group();
  private readonly mats: Mats;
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
    this.group.matrixAutoUpdate = false;
    this.group.matrix.copy(planeMatrix(feature.plane));
    this.group.renderOrder = 5;
    scene.editG.add(this.group);
    scene.setSketchGrid(feature.plane);
    scene.setGroundVisible(false);
    const line = (color: number, width: number, dashed = false) =>
      scene.lineMat({ color, width, dashed, depthTest: false });
    this.mats = {
      free: line(FREE, 2),
      defined: line(DEFINED_DARK, 2),
      construction: line(CONSTRUCTION, 1.5, true),
      selected: line(SELECTED, 3),
      preview: line(PREVIEW, 1.5, true),
      snap: line(SNAP, 2),
    };
    this.layer = host.ownerDocument.createElement('div');
    this.layer.className = 'sk-labels';
    this.layer.dataset.testid = 'sketch-labels';
    host.appendChild(this.layer);
    host.addEventListener('pointerdown', this.onDown, true);
    host.addEventListener('pointermove', this.onMove);
    host.addEventListener('pointerup', this.onUp);
    host.addEventListener('pointerleave', this.onLeave);
    host.addEventListener('dblclick', this.onDouble);
    window.addEventListener('keydown', this.onKey, true);
    this.unsubscribe = useStore.subscribe((now, before) => {
      if (now.sketchTool !== before.sketchTool) this.core.reset();
      if (
        now.sketch !== before.sketch ||
        now.sketchSel !== before.sketchSel ||
        now.dof !== before.dof ||
        now.sketchTool !== before.sketchTool
      ) {
        this.redraw();
      }
    });
    this.stopFrames = scene.addRenderListener(() => this.placeLabels());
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

  private readonly onDown = (e: PointerEvent): void => {
    // other buttons, Alt and the navigation modes belong to the view's navigation
    if (e.button !== 0 || e.altKey || st().navMode) return;
    if (this.scene.cubePick(e.clientX, e.clientY)) return;
    this.measureView();
    const took = this.core.down(this.toSketch(e.clientX, e.clientY), e.shiftKey, {
      shift: e.shiftKey,
      ctrl: e.ctrlKey || e.metaKey,
    });
    this.press = { x: e.clientX, y: e.clientY, took };
    // a left drag in a sketch draws or drags; it never orbits
    this.scene.controls.enabled = false;
    this.redraw();
  };

  private readonly onMove = (e: PointerEvent): void => {
    this.measureView();
    const p = this.toSketch(e.clientX, e.clientY);
    this.core.move(p);
    this.onCursor({ x: this.core.where()[0], y: this.core.where()[1] });
    this.redraw();
  };

  private readonly onUp = (e: PointerEvent): void => {
    const press = this.press;
    this.press = null;
    this.scene.controls.enabled = true;
    if (!press || e.button !== 0) return;
    const travel = Math.hypot(e.clientX - press.x, e.clientY - press.y);
    const limit = this.tool === 'select' ? SELECT_CLICK_PX : CLICK_PX;
    this.core.up(this.toSketch(e.clientX, e.clientY), travel <= limit, {
      shift: e.shiftKey,
      ctrl: e.ctrlKey || e.metaKey,
    });
    this.redraw();
  };

  private readonly onDouble = (e: MouseEvent): void => {
    if (e.button !== 0 || e.altKey || st().navMode) return;
    this.core.doubleClick(this.toSketch(e.clientX, e.clientY));
    this.redraw();
  };

  private readonly onLeave = (): void => {
    this.onCursor(null);
  };

  private readonly onKey = (e: KeyboardEvent): void => {
    const target = e.target as HTMLElement | null;
    if (target && (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA' || target.isContentEditable)) return;
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    // single letters are tool keys unless a box is being typed into
    const typing =
      this.core.value !== null || this.core.form.open || this.core.boxes.typing || this.core.spec().length > 0;
    if (!typing && /^[a-zA-Z]$/.test(e.key)) return;
    if (this.core.key(e.key, e.shiftKey)) {
      e.preventDefault();
      e.stopPropagation();
      this.redraw();
    }
  };

  /** Escape from outside (the marking menu's Cancel). */
  escape(): boolean {
    this.core.escape();
    this.redraw();
    return true;
  }

  /** A named editor operation from the ribbon, the marking menu or a key. */
  op(name: string): void {
    this.core.op(name);
    this.redraw();
  }

  // ---- drawing ----

  private clearGroup(): void {
    for (const o of [...this.group.children]) {
      this.group.remove(o);
      (o as THREE.Mesh).geometry?.dispose();
    }
  }

  private add(segs: number[], mat: LineMaterial): void {
    if (segs.length) this.group.add(this.scene.fatLines(segs, mat));
  }

  redraw(): void {
    if (this.disposed) return;
    const s = st().sketch;
    this.clearGroup();
    if (!s) return;
    const light = document.documentElement.dataset.theme === 'light';
    this.mats.defined.color.setHex(light ? DEFINED_LIGHT : DEFINED_DARK);
    const segs = sketchSegments(s, new Set(st().sketchSel));
    this.add(segs.plain, st().dof === 0 && st().solveOk ? this.mats.defined : this.mats.free);
    this.add(segs.cons, this.mats.construction);
    this.add(segs.sel, this.mats.selected);
    this.add(this.pointMarks(s), st().dof === 0 ? this.mats.defined : this.mats.free);
    this.add(this.previewSegs(), this.mats.preview);
    this.add(this.snapMark(), this.mats.snap);
    this.publishPrompt();
    this.placeLabels();
    this.scene.request();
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

  private pointMarks(s: SketchData): number[] {
    const out: number[] = [];
    for (const p of s.points) this.square([p.x, p.y], 2, out);
    return out;
  }

  /** The shape being drawn from the last click to where the next would land. */
  private previewSegs(): number[] {
    const c = this.core;
    const at = c.where();
    const out: number[] = [];
    for (const poly of c.previewPolys()) pushPoly(poly, out);
    const stage = c.stage();
    if (!stage || c.handler()) return out;
    if (stage.kind === 'polar') pushPoly([stage.from, at], out);
    else if (stage.kind === 'rect') {
      const a = stage.a;
      pushPoly(
        [
          [a[0], a[1]],
          [at[0], a[1]],
          [at[0], at[1]],
          [a[0], at[1]],
          [a[0], a[1]],
        ],
        out,
      );
    } else if (stage.kind === 'circle') {
      pushPoly(circlePts(stage.c, Math.hypot(at[0] - stage.c[0], at[1] - stage.c[1])), out);
    }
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
  private labelSpecs(): { at: V2; text: string; className: string; title?: string }[] {
    const out: { at: V2; text: string; className: string; title?: string }[] = [];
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
    for (const k of s.constraints) {
      if (!isDimension(k)) continue;
      const anchor = this.dimAnchor(s, k);
      if (!anchor) continue;
      out.push({ at: anchor, text: dimLabelText(s, k, st().units), className: k.driven ? 'sk-dim driven' : 'sk-dim' });
    }
    out.push(...c.toolLabels());
    if (c.value) {
      const anchor = this.dimAnchor(s, c.value.c) ?? at;
      out.push({
        at: anchor,
        text: c.value.text || ' ',
        className: `sk-box active value${c.value.error ? ' error' : ''}`,
        ...(c.value.error ? { title: c.value.error } : {}),
      });
    }
    return out;
  }

  private dimAnchor(s: SketchData, k: SketchData['constraints'][number]): V2 | null {
    const off = k.off ?? [0, 0];
    if (k.kind === 'radius' || k.kind === 'diameter') {
      const rd = new SketchIndex(s).round(k.refs[0]);
      return rd ? [rd.c[0] + off[0], rd.c[1] + off[1]] : null;
    }
    if (k.kind === 'distance' || k.kind === 'hDistance' || k.kind === 'vDistance') {
      const f = linFrame(s, k);
      if (!f) return null;
      const m: V2 = [(f.a[0] + f.b[0]) / 2, (f.a[1] + f.b[1]) / 2];
      return [m[0] + f.n[0] * off[0], m[1] + f.n[1] * off[0]];
    }
    if (k.kind === 'angle') {
      const l = new SketchIndex(s).line(k.refs[0]);
      return l ? [(l[0][0] + l[1][0]) / 2 + off[0], (l[0][1] + l[1][1]) / 2 + off[1]] : null;
    }
    return null;
  }

  private placeLabels(): void {
    if (this.disposed) return;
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

  private publishPrompt(): void {
    if (st().mode !== 'sketch') return;
    const next = this.core.prompt();
    const now = st().sketchPrompt;
    if (JSON.stringify(next) !== JSON.stringify(now)) useStore.setState({ sketchPrompt: next });
  }

  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    if (st().sketchPrompt) useStore.setState({ sketchPrompt: null });
    this.unsubscribe();
    this.stopFrames();
    this.host.removeEventListener('pointerdown', this.onDown, true);
    this.host.removeEventListener('pointermove', this.onMove);
    this.host.removeEventListener('pointerup', this.onUp);
    this.host.removeEventListener('pointerleave', this.onLeave);
    this.host.removeEventListener('dblclick', this.onDouble);
    window.removeEventListener('keydown', this.onKey, true);
    this.clearGroup();
    this.scene.editG.remove(this.group);
    for (const m of Object.values(this.mats)) m.dispose();
    this.layer.remove();
    this.scene.setSketchGrid(null);
    this.scene.setGroundVisible(true);
    this.scene.controls.enabled = true;
    this.onCursor(null);
    this.scene.request();
  }
}
