// Edit Form: a press on a manipulator handle drags the selection (Alt on a move handle extrudes
// the picked faces or open edges first and drags the copies); any other press selects on its
// release, the item under the pointer or what a dragged box takes (Shift adds, Ctrl removes); a
// double click takes the loop of an edge, or the loop of faces across a face's nearest edge.
import type { V3 } from '../../../model/types';
import { edgeLoop, ek, emptySelection, faceLoop, selVerts, type Cage } from '../../cage';
import { apply as applyM3 } from '../../cage/symmetry';
import { formActions, useForm, type DragVerts } from '../../store';
import type { Handle, ScreenPt } from '../manip';
import { pickSelection } from '../pick';
import { applyXf, describeXf } from '../xf';
import type { FormGrab, FormPointer, FormToolHandler, FormToolHost } from './types';

/** Handles an Alt-press extrudes with: the move arrows and plane squares. */
const MOVE_HANDLES: ReadonlySet<Handle> = new Set(['tx', 'ty', 'tz', 'pxy', 'pyz', 'pxz']);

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

/** A handle's drag: the moving vertices follow the manipulator's transform of the pointer. */
function handleDrag(d: Drag): FormGrab {
  return {
    move(host, at) {
      const xf = host.manip.drag(d.handle, d.press, at, at.shift);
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
      if (xf.kind === 't') host.manip.show(d.centre.map((c, i) => c + xf.d[i]) as V3, d.axes, d.handle);
      host.tip(describeXf(xf), at);
      host.request();
    },
    end(host) {
      host.tip(null);
      host.redraw();
    },
  };
}

export const editTool: FormToolHandler = {
  tool: 'edit',
  boxes: true,
  down(host, at) {
    const handle = host.manip.pick(at);
    const centre = host.manip.at;
    if (!handle || !centre) return at.alt ? null : 'press';
    const sel = useForm.getState().sel;
    formActions.beginDrag();
    const axes = host.manip.axes;
    // Alt on a move handle pulls the picked faces (or open edges) out first
    const extruded = at.alt && MOVE_HANDLES.has(handle) ? formActions.extrudeForDrag() : null;
    const cage = useForm.getState().cage;
    return handleDrag({
      handle,
      press: { x: at.x, y: at.y },
      base: cage,
      moving: extruded ? extruded.moving.map((m) => m.v) : selVerts(cage, sel),
      twins: extruded?.moving ?? null,
      centre,
      axes,
    });
  },
  release(host, press, at, { boxed }) {
    const mode = press.ctrl ? 'remove' : press.shift ? 'add' : 'set';
    if (boxed) {
      formActions.select(host.boxSelection(press, at), mode);
      return;
    }
    const pick = host.pickAt(at.x, at.y);
    if (!pick) {
      if (mode === 'set') formActions.clearSel();
      return;
    }
    const s = useForm.getState();
    const sel =
      s.filter === 'body' ? { ...emptySelection(), faces: s.cage.faces.map((_, i) => i) } : pickSelection(pick);
    formActions.select(sel, mode);
  },
  doubleClick(host, at) {
    const pick = host.pickAt(at.x, at.y);
    if (!pick || pick.kind === 'v') return false;
    const cage = useForm.getState().cage;
    const sel = emptySelection();
    if (pick.kind === 'e') sel.edges.push(...edgeLoop(cage, pick.k));
    else sel.faces.push(...faceLoop(cage, pick.f, nearestEdge(host, cage, pick.f, at)));
    formActions.select(sel, at.shift ? 'add' : 'set');
    return true;
  },
  hover(host, at) {
    const handle = host.manip.pick(at);
    return { handle, item: handle ? null : host.pickAt(at.x, at.y) };
  },
};

/** The edge of face f whose middle lies nearest the pointer on screen. */
function nearestEdge(host: FormToolHost, cage: Cage, f: number, at: FormPointer): string | undefined {
  const face = cage.faces[f];
  let near: string | undefined;
  let best = Infinity;
  face.forEach((v, i) => {
    const w = face[(i + 1) % face.length];
    const a = host.clientOf(cage.verts[v]);
    const b = host.clientOf(cage.verts[w]);
    const d = Math.hypot((a.x + b.x) / 2 - at.x, (a.y + b.y) / 2 - at.y);
    if (d < best) [best, near] = [d, ek(v, w)];
  });
  return near;
}
