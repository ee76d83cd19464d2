// Dimension in three presses: a first point on a view, a second, then where the dimension line
// goes (above or below the pair measures across x, left or right across y, between them along
// the pair). Points snap to line ends and circle centres; a first press on a circle dimensions it
// at once, Ø when it is whole and R when it is an arc, with its thread's callout when it has one.
import { activeFeatures, useStore } from '../../model/store';
import type { DrawingView, V2 } from '../../model/types';
import { drawingActions } from '../actions';
import { circleAt, dimKind, localOf, sheetOf, snap } from '../hit';
import { drawingEdits } from '../store';
import { threadNote } from '../threadNote';
import type { DrawingToolHandler, ToolHost } from './types';

/** The press on the circle under the point, or false when the point is no circle's. */
function onCircle(host: ToolHost, view: DrawingView, p: V2): boolean {
  const own = host.lines[view.id];
  const local = localOf(view, host.lines, p);
  const snapped = snap(view, own, local);
  const circle = circleAt(view, own, local);
  if (!circle) return false;
  // a snap to a point away from the circle's centre means the press meant that point
  const moved = Math.hypot(snapped[0] - local[0], snapped[1] - local[1]) > 1e-9;
  if (moved && Math.hypot(snapped[0] - circle.c[0], snapped[1] - circle.c[1]) > 1e-3 * Math.max(1, circle.r))
    return false;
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
  return true;
}

/** The first point: a circle dimensioned whole, else the snapped point noted. */
function firstPoint(host: ToolHost, p: V2): void {
  const view = host.viewAt(p);
  if (!view || onCircle(host, view, p)) return;
  drawingEdits.setPending({ a: { view: view.id, p: snap(view, host.lines[view.id], localOf(view, host.lines, p)) } });
}

export const dimensionTool: DrawingToolHandler = {
  tool: 'dimension',
  down(host, { p }) {
    const pend = host.pending;
    if (!pend?.a) return firstPoint(host, p);
    const view = host.sheet.views.find((v) => v.id === pend.a!.view);
    if (!view) return drawingEdits.setPending(null);
    if (!pend.b) {
      drawingEdits.setPending({ ...pend, b: snap(view, host.lines[view.id], localOf(view, host.lines, p)) });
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
  hint: (host) =>
    !host.pending?.a
      ? 'Click a point (or a circle for Ø)'
      : !host.pending.b
        ? 'Click the second point'
        : 'Click to place the dimension line',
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
