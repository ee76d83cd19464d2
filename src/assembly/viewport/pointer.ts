// The pointer in the assembly's 3D view at its top level: hovering names the component under the
// cursor; a click (a release within 4 pixels of its press) selects, or picks for the joint
// command; a drag moves the component as it may: a free one slides in the view plane, a jointed
// one turns through its joints (the solver brings the grabbed point under the cursor), a grounded
// one stays and says so. A whole drag is one undo step. The Move command's manipulator is dragged
// here as well, and the right button opens the view's menu (or finishes a joint like OK).
import { useStore } from '../../model/store';
import { fmtLen, fmtLenU, unitLabel } from '../../model/units';
import { commitAsm, setLive } from '../history';
import { mul, translation } from '../mat4';
import { dragSolve, solve } from '../solve';
import { editInPlace, moveBy, okTool, pickAsBuiltOcc, pickJointOrigin, selectAsm } from '../store';
import { hoverAsm, useAsm } from '../state';
import { DOFS, type AsmDoc, type V3 } from '../types';
import { atTop, occAt, picksOcc, picksSnap, toolView, viewState } from './shared';
import { forgetSnap, snapAt } from './snapAt';
import { setAsmMenu, setAsmTip } from './ui';
import { activeView, corner, projector, type AsmView, type GizmoHandle, type ScreenPt } from './view';
import { drawAsmOverlay } from './overlay';

/** A press moved this far (pixels) is a drag, not a click. */
export const CLICK_PX = 4;

interface Press {
  x: number;
  y: number;
  button: number;
  additive: boolean;
}

interface OccDrag {
  kind: 'occ';
  occ: string;
  /** the grabbed point in the occurrence's own coordinates, and in the assembly at the press */
  grab: V3;
  at: V3;
  before: AsmDoc;
  mode: 'none' | 'free' | 'joints';
  /** free mode: the occurrence moved, and the drag plane's normal */
  root?: string;
  normal?: V3;
  started: boolean;
}

interface GizmoDrag {
  kind: 'gizmo';
  handle: GizmoHandle;
  centre: V3;
  before: AsmDoc;
  press: ScreenPt;
}

let press: Press | null = null;
let drag: OccDrag | GizmoDrag | null = null;
/** the latest pointer of a drag, applied once per display frame */
let pending: { e: PointerLike; view: AsmView } | null = null;
let frame: number | null = null;

/** The members of a pointer event the handlers read. */
export type PointerLike = Pick<
  PointerEvent,
  'clientX' | 'clientY' | 'button' | 'buttons' | 'shiftKey' | 'ctrlKey' | 'metaKey'
> & { pointerId?: number };

const requestFrame = (fn: () => void): number =>
  typeof requestAnimationFrame === 'function' ? requestAnimationFrame(fn) : (setTimeout(fn, 16) as unknown as number);
const cancelFrame = (id: number) =>
  typeof cancelAnimationFrame === 'function' ? cancelAnimationFrame(id) : clearTimeout(id);

function setHover(occ: string | null): void {
  const now = useAsm.getState().hover;
  if ((now?.id ?? null) === occ && (occ === null || now?.kind === 'occ')) return;
  hoverAsm(occ);
  drawAsmOverlay();
}

function tipAt(e: PointerLike, text: string | null): void {
  setAsmTip(text ? { x: e.clientX, y: e.clientY, text } : null);
}

const occName = (id: string) => useAsm.getState().doc?.occurrences.find((o) => o.id === id)?.name ?? id;
const sub = (a: readonly number[], b: readonly number[]): V3 => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
const dot = (a: readonly number[], b: readonly number[]) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];

/** Where a ray meets the plane through `p` with normal `n`; null when they run parallel. */
function rayPlane(ray: { origin: V3; dir: V3 }, p: V3, n: V3): V3 | null {
  const denom = dot(n, ray.dir);
  if (Math.abs(denom) < 1e-9) return null;
  const t = dot(sub(p, ray.origin), n) / denom;
  return [ray.origin[0] + ray.dir[0] * t, ray.origin[1] + ray.dir[1] * t, ray.origin[2] + ray.dir[2] * t];
}

/** A point of the assembly in the view's own pixels, for the drag solve. */
const pixelsOf = (view: AsmView) => {
  const project = projector(view);
  return (p: readonly number[]) => {
    const q = project(p);
    return [q.x, q.y];
  };
};

function down(e: PointerLike, view: AsmView): boolean {
  if (!atTop() || view.cubePick(e.clientX, e.clientY)) return false;
  setAsmMenu(null);
  press = { x: e.clientX, y: e.clientY, button: e.button, additive: e.shiftKey || e.ctrlKey || e.metaKey };
  drag = null;
  if (e.button !== 0) return e.button === 2;
  const s = useAsm.getState();
  const tool = toolView();
  if (tool?.kind === 'move' && viewState.gizmo) {
    const handle = view.pickGizmo(e.clientX, e.clientY);
    if (handle) {
      drag = { kind: 'gizmo', handle, centre: viewState.gizmo, before: s.doc!, press: { x: e.clientX, y: e.clientY } };
      view.controls.enabled = false;
      return true;
    }
  }
  if (tool?.kind === 'joint') return true;
  if (!tool || tool.kind === 'move' || tool.kind === 'drive') {
    const hit = occAt(view, e.clientX, e.clientY);
    if (hit) {
      drag = {
        kind: 'occ',
        occ: hit.occ,
        grab: hit.local,
        at: hit.point,
        before: s.doc!,
        mode: 'none',
        started: false,
      };
    }
  }
  return true;
}

/** The drag begins: what it may move decides its mode. */
function startDrag(d: OccDrag, view: AsmView): void {
  d.started = true;
  view.controls.enabled = false;
  const doc = d.before;
  const occ = doc.occurrences.find((o) => o.id === d.occ);
  if (!occ) return;
  const toast = useStore.getState().toast;
  const key = solve(doc).root[d.occ];
  if (occ.grounded) {
    d.mode = 'none';
    toast(`${occ.name} is grounded`);
  } else if (key === d.occ) {
    d.mode = 'free';
    d.root = d.occ;
    d.normal = view.viewDir();
  } else if (dragSolve(doc, d.occ, d.grab, pixelsOf(view), projectedPress(view)) !== null) {
    d.mode = 'joints';
  } else if (key === 'ground') {
    d.mode = 'none';
    toast(`${occ.name} is held by its joints`);
  } else {
    d.mode = 'free';
    d.root = key;
    d.normal = view.viewDir();
  }
}

/** The press as the view's own pixels. */
function projectedPress(view: AsmView): number[] {
  const c = corner(view);
  return [press!.x - c.x, press!.y - c.y];
}

function dragFree(d: OccDrag, e: PointerLike, view: AsmView): void {
  const p0 = rayPlane(view.cursorRay(press!.x, press!.y), d.at, d.normal!);
  const p1 = rayPlane(view.cursorRay(e.clientX, e.clientY), d.at, d.normal!);
  if (!p0 || !p1) return;
  const shift = translation(sub(p1, p0));
  const doc = d.before;
  setLive({
    ...doc,
    occurrences: doc.occurrences.map((o) => (o.id === d.root ? { ...o, T: mul(shift, o.T) } : o)),
  });
}

const valueText = (rot: boolean, v: number) => (rot ? `${v.toFixed(1)}°` : fmtLenU(v));

function dragJoints(d: OccDrag, e: PointerLike, view: AsmView): void {
  const doc = useAsm.getState().doc;
  if (!doc) return;
  const c = corner(view);
  const values = dragSolve(doc, d.occ, d.grab, pixelsOf(view), [e.clientX - c.x, e.clientY - c.y]);
  if (!values) return;
  setLive({ ...doc, joints: doc.joints.map((j) => (values[j.id] ? { ...j, values: values[j.id] } : j)) });
  const now = useAsm.getState().doc ?? doc;
  const was = new Map(d.before.joints.map((j) => [j.id, j.values]));
  const moved = now.joints.find((j) => {
    const old = was.get(j.id) ?? [];
    return j.values.some((v, i) => Math.abs(v - (old[i] ?? 0)) > 1e-6);
  });
  if (!moved) return tipAt(e, null);
  const dofs = DOFS[moved.type];
  tipAt(e, `${moved.name}: ${moved.values.map((v, i) => valueText(dofs[i]?.rot ?? true, v)).join(' · ')}`);
}

function dragGizmo(d: GizmoDrag, e: PointerLike, view: AsmView): void {
  const step = e.shiftKey ? 0.1 : 1;
  const p = view.gizmoMove(d.handle, d.centre, d.press, { x: e.clientX, y: e.clientY }, step);
  const delta = sub(p, d.centre);
  const occs = toolView()?.occs ?? [];
  setLive(d.before);
  moveBy(occs, translation(delta), true);
  tipAt(e, `Δ ${delta.map((v) => fmtLen(v)).join(', ')} ${unitLabel()}`);
}

/** One drag update, with the latest pointer. */
function dragNow(): void {
  frame = null;
  const p = pending;
  pending = null;
  if (!p || !drag) return;
  if (drag.kind === 'gizmo') return dragGizmo(drag, p.e, p.view);
  if (drag.mode === 'free') dragFree(drag, p.e, p.view);
  else if (drag.mode === 'joints') dragJoints(drag, p.e, p.view);
}

function schedule(e: PointerLike, view: AsmView): void {
  pending = { e: { ...pickPointer(e) }, view };
  if (frame === null) frame = requestFrame(dragNow);
}

/** A copy of what is read of a pointer event (the browser reuses nothing, but a test's object may change). */
const pickPointer = (e: PointerLike): PointerLike => ({
  clientX: e.clientX,
  clientY: e.clientY,
  button: e.button,
  buttons: e.buttons,
  shiftKey: e.shiftKey,
  ctrlKey: e.ctrlKey,
  metaKey: e.metaKey,
});

/** Applies a drag update still waiting for its frame. */
function flush(): void {
  if (frame === null) return;
  cancelFrame(frame);
  dragNow();
}

function move(e: PointerLike, view: AsmView): boolean {
  const s = useAsm.getState();
  if (!s.doc) return false;
  if (s.editing) {
    setAsmTip(null);
    return false;
  }
  if (!atTop()) return false;
  const held = (e.buttons & 1) !== 0;
  if (drag?.kind === 'gizmo' && held) {
    schedule(e, view);
    return true;
  }
  if (drag?.kind === 'occ' && held) {
    if (!drag.started) {
      // a press released within 4 pixels is a click, so a drag starts beyond them
      if (Math.hypot(e.clientX - press!.x, e.clientY - press!.y) <= CLICK_PX) return true;
      startDrag(drag, view);
    }
    schedule(e, view);
    return true;
  }
  const tool = toolView();
  if (tool?.kind === 'move') {
    const hot = viewState.gizmo ? view.pickGizmo(e.clientX, e.clientY) : null;
    if (hot !== viewState.hot) {
      viewState.hot = hot;
      drawAsmOverlay();
    }
  }
  if (picksSnap(tool)) {
    const notOcc = !tool!.asBuilt && (tool!.step ?? 0) === 1 ? tool!.occA : undefined;
    const snap = snapAt(view, e.clientX, e.clientY, undefined, notOcc);
    viewState.snap = snap;
    tipAt(e, snap ? `${snap.label} · ${occName(snap.origin.occ)}` : null);
    drawAsmOverlay();
    return true;
  }
  const hit = occAt(view, e.clientX, e.clientY);
  setHover(hit?.occ ?? null);
  tipAt(e, hit ? occName(hit.occ) : null);
  return true;
}

/** Ends a started drag: one undo step for all of it, unless nothing moved or a command records it. */
function endDrag(d: OccDrag): void {
  setAsmTip(null);
  const tool = toolView();
  const doc = useAsm.getState().doc;
  if (d.mode === 'none' || tool?.kind === 'move' || tool?.kind === 'drive' || !doc) return;
  if (JSON.stringify(doc) === JSON.stringify(d.before)) return;
  commitAsm(doc, d.before);
}

function up(e: PointerLike, view: AsmView): boolean {
  view.controls.enabled = true;
  if (!atTop()) {
    resetPointer();
    return false;
  }
  flush();
  const p = press;
  const d = drag;
  press = null;
  drag = null;
  if (d?.kind === 'gizmo') {
    setAsmTip(null);
    return true;
  }
  if (d?.started) {
    endDrag(d);
    return true;
  }
  if (!p) return true;
  const moved = Math.hypot(e.clientX - p.x, e.clientY - p.y) > CLICK_PX;
  if (moved) return true;
  const tool = toolView();
  if (e.button === 2) {
    if (tool?.kind === 'joint') {
      okTool();
      return true;
    }
    const hit = occAt(view, e.clientX, e.clientY);
    if (hit && !useAsm.getState().sel.some((x) => x.kind === 'occ' && x.id === hit.occ)) {
      selectAsm({ kind: 'occ', id: hit.occ });
    }
    setAsmMenu({ x: e.clientX, y: e.clientY, occ: hit?.occ ?? null });
    return true;
  }
  if (e.button !== 0) return true;
  if (tool?.kind === 'joint') {
    if (picksOcc(tool)) {
      const hit = occAt(view, e.clientX, e.clientY);
      if (hit) pickAsBuiltOcc(hit.occ);
    } else if (picksSnap(tool)) {
      const notOcc = !tool.asBuilt && (tool.step ?? 0) === 1 ? tool.occA : undefined;
      const snap = snapAt(view, e.clientX, e.clientY, undefined, notOcc);
      viewState.snap = null;
      forgetSnap();
      setAsmTip(null);
      if (snap) pickJointOrigin(snap.origin);
      drawAsmOverlay();
    }
    return true;
  }
  const hit = occAt(view, e.clientX, e.clientY);
  if (hit) selectAsm({ kind: 'occ', id: hit.occ }, p.additive);
  else if (!p.additive) selectAsm(null);
  return true;
}

function leave(): boolean {
  viewState.snap = null;
  setAsmTip(null);
  if (useAsm.getState().hover) hoverAsm(null);
  drawAsmOverlay();
  return true;
}

function dbl(e: PointerLike, view: AsmView): boolean {
  if (!atTop() || toolView()) return false;
  const hit = occAt(view, e.clientX, e.clientY);
  if (!hit) return false;
  editInPlace(hit.occ);
  return true;
}

/** The pointer handlers of the assembly's view; each answers whether it took the event. */
export const asmPointer = { down, move, up, leave, dbl };

/** Forgets a press and a drag (the view went away, the environment stopped); the orbit comes back. */
export function resetPointer(): void {
  const view = activeView();
  if (drag && view) view.controls.enabled = true;
  if (frame !== null) cancelFrame(frame);
  frame = null;
  pending = null;
  press = null;
  drag = null;
}
