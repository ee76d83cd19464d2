// Projected View: a press on a view makes it the parent and pulls a new view out of it; released
// 6 px or more away on free paper, the view is placed there. A press on free paper places a view
// of the last parent. Right, left, above, below or diagonal of the parent picks the direction.
import { drawingActions } from '../actions';
import { canvasActions } from '../canvas';
import { scaleText } from '../geom';
import { projectedSpec, projectionOf, viewSize } from '../rules';
import { drawingEdits } from '../store';
import type { DrawingToolHandler } from './types';

/** How far (px) a pull must go before its release places a view. */
const PULL_PX = 6;

export const projectedTool: DrawingToolHandler = {
  tool: 'projected',
  down(host, { p, screen }) {
    const view = host.viewAt(p);
    if (view) {
      drawingEdits.setPending({ parent: view.id }, view.id);
      canvasActions.startProjDrag({ parent: view.id, screen });
    } else if (host.pending?.parent && host.onPaper(p)) drawingActions.placeProjected(host.pending.parent, p);
  },
  up(host, { p, screen }, { projDrag }) {
    if (!projDrag) return;
    const far = Math.hypot(screen[0] - projDrag.screen[0], screen[1] - projDrag.screen[1]) >= PULL_PX;
    const parent = host.sheet.views.find((v) => v.id === projDrag.parent);
    const over = parent && host.viewAt(p)?.id === parent.id;
    if (far && host.onPaper(p) && parent && !over) drawingActions.placeProjected(parent.id, p);
  },
  hint: (host) =>
    host.pending?.parent
      ? 'Drag from a view, or click where the projected view goes (right/left/above/below/diagonal) · Esc to finish'
      : 'Drag from a view to where the projected view goes',
  cursor: (host) => (host.canvas.cursor && host.viewAt(host.canvas.cursor) ? 'grab' : 'crosshair'),
  preview(host, bodies) {
    const { cursor, projDrag } = host.canvas;
    const source = projDrag?.parent ?? host.pending?.parent;
    const from = source ? host.sheet.views.find((v) => v.id === source) : undefined;
    if (!from || !cursor || !host.onPaper(cursor)) return null;
    const over = host.viewAt(cursor);
    if (over?.id === from.id || (!projDrag && over)) return null;
    const spec = projectedSpec(from, cursor, projectionOf(host.sheet, host.projection));
    return {
      ghost: {
        from: [from.x, from.y],
        at: [spec.x, spec.y],
        size: viewSize(bodies, spec, from.scale),
        label: `${spec.name.toUpperCase()} (${scaleText(from.scale)})`,
      },
    };
  },
};
