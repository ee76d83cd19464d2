// Dimension in three presses: a first point on a view, a second, then where the dimension line
// goes (above or below the pair measures across x, left or right across y, between them along
// the pair). The two points snap to line ends and circle centres; a press with nothing of the
// view's to snap to is refused with the step's hint, so no dimension ends on blank paper. A first
// press on a circle dimensions it at once, Ø when it is whole and R when it is an arc, with its
// thread's callout when it has one; a press on a whole circle's own point (its seam, a quadrant)
// means the circle too.
import { activeFeatures, useStore } from '../../model/store';
import type { DrawingView, V2 } from '../../model/types';
import { drawingActions } from '../actions';
import { circleAt, dimKind, localOf, sheetOf, snap, type Circle } from '../hit';
import { drawingEdits } from '../store';
import { threadNote } from '../threadNote';
import type { DrawingToolHandler, ToolHost } from './types';

const FIRST_HINT = 'Click a point (or a circle for Ø)';
const SECOND_HINT = 'Click the second point';

/** Says why a press took nothing, and what the step wants. */
function refuse(hint: string): void {
  useStore.getState().toast(`No corner, line end or circle centre there · ${hint}`, 'error');
}

const near = (a: V2, b: V2, tol: number) => Math.hypot(a[0] - b[0], a[1] - b[1]) <= tol;

/** Whether a press that snapped to `target` (or to nothing) means the circle under it. */
function meansCircle(circle: Circle, local: V2, target: V2 | null): boolean {
  // no snap, or a snap that did not move the point, leaves the press on the circle
  if (!target || near(target, local, 1e-9)) return true;
  const tol = 1e-3 * Math.max(1, circle.r);
  // a snap to its centre still means the circle
  if (near(target, circle.c, tol)) return true;
  // a whole circle's own point (where its line starts and ends) offers its diameter as well
  return circle.closed && Math.abs(Math.hypot(target[0] - circle.c[0], target[1] - circle.c[1]) - circle.r) <= tol;
}

/** The radius or diameter of the circle, measured towards the press. */
function dimensionCircle(view: DrawingView, circle: Circle, local: V2): void {
  const u = [local[0] - circle.c[0], local[1] - circle.c[1]];
  const l = Math.hypot(u[0], u[1]) || 1;
  const note = threadNote(activeFeatures(useStore.getState()), circle.r);
  drawingActions.addDim({
    view: view.id,
    kind: circle.closed ? 'diameter' : 'radius',
    a: circle.c,
    b: [circle.c[0] + (u[0] / l) * circle.r, circle.c[1] + (u[1] / l) * circle.r],
    offset: 8,
    ...(note ? { text: note } : {}),
  });
}

/** The first press: a circle dimensioned whole, else the snapped point noted, else refused. */
function firstPoint(host: ToolHost, p: V2): void {
  const view = host.viewAt(p);
  if (!view) return refuse(FIRST_HINT);
  const own = host.lines[view.id];
  const local = localOf(view, host.lines, p);
  const target = snap(view, own, local);
  const circle = circleAt(view, own, local);
  if (circle && meansCircle(circle, local, target)) return dimensionCircle(view, circle, local);
  if (!target) return refuse(FIRST_HINT);
  drawingEdits.setPending({ a: { view: view.id, p: target } });
}

export const dimensionTool: DrawingToolHandler = {
  tool: 'dimension',
  down(host, { p }) {
    const pend = host.pending;
    if (!pend?.a) return firstPoint(host, p);
    const view = host.sheet.views.find((v) => v.id === pend.a!.view);
    if (!view) return drawingEdits.setPending(null);
    if (!pend.b) {
      const b = snap(view, host.lines[view.id], localOf(view, host.lines, p));
      if (!b) return refuse(SECOND_HINT);
      drawingEdits.setPending({ ...pend, b });
      return;
    }
    const A = sheetOf(view, host.lines, pend.a.p);
    const B = sheetOf(view, host.lines, pend.b);
    const kind = dimKind(A, B, p);
    const dir: V2 = kind === 'horizontal' ? [1, 0] : kind === 'vertical' ? [0, 1] : [B[0] - A[0], B[1] - A[1]];
    const l = Math.hypot(dir[0], dir[1]) || 1;
    const n: V2 = [-dir[1] / l, dir[0] / l];
    const offset = (p[0] - A[0]) * n[0] + (p[1] - A[1]) * n[1];
    drawingActions.addDim({ view: view.id, kind, a: pend.a.p, b: pend.b, offset });
    drawingEdits.setPending(null);
  },
  hint: (host) => (!host.pending?.a ? FIRST_HINT : !host.pending.b ? SECOND_HINT : 'Click to place the dimension line'),
  cursor: () => 'crosshair',
  preview(host) {
    const a = host.pending?.a;
    const view = a && host.sheet.views.find((v) => v.id === a.view);
    if (!a || !view) return null;
    const A = sheetOf(view, host.lines, a.p);
    const B = host.pending?.b ? sheetOf(view, host.lines, host.pending.b) : host.canvas.cursor;
    return B ? { line: [A, B] } : null;
  },
};
