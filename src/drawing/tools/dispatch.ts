// The one way pointer, wheel and key input reaches the drawing's tools. A press with the middle or
// right button (or Alt) pans the paper; a left press goes to the drawing's sources first (their
// items on the sheet), then to the running tool's handler. Moves drag what a press took (the paper,
// a view, a note, a source's item, dragged by that source); the release ends every drag and tells
// the tool. Escape drops a drag, else Escape and Enter end a running tool and its pending input.
// The canvas forwards its events here and draws what `sheetLook` answers; the handlers work
// headless just as well.
import type { BodyInfo } from '../../model/report';
import type { DrawingSheet, V2 } from '../../model/types';
import { drawingActions } from '../actions';
import { canvasActions, useCanvas, type CanvasState, type Drag } from '../canvas';
import { drawingSources, firstAnswer, type DrawingSource } from '../source';
import { sheetSize } from '../geom';
import { newDrawingDrag } from '../history';
import { viewAt } from '../hit';
import { activeSheet, drawingEdits, useDrawing, type DrawingState } from '../store';
import { TOOL_HANDLERS } from './index';
import type { SheetPointer, ToolHost, ToolPreview } from './types';

type ToolState = Pick<DrawingState, 'lines' | 'tool' | 'pending' | 'projection'>;

function hostOf(sheet: DrawingSheet, d: ToolState, canvas: CanvasState): ToolHost {
  const [W, H] = sheetSize(sheet);
  return {
    sheet,
    lines: d.lines,
    tool: d.tool,
    pending: d.pending,
    projection: d.projection,
    canvas,
    onPaper: (p) => p[0] >= 0 && p[0] <= W && p[1] >= 0 && p[1] <= H,
    viewAt: (p) => viewAt(sheet, d.lines, p),
  };
}

/** The host of an event: the shown sheet and the stores as they are now; null without a sheet. */
function eventHost(): ToolHost | null {
  const sheet = activeSheet();
  return sheet ? hostOf(sheet, useDrawing.getState(), useCanvas.getState()) : null;
}

/** What the page does with a press: capture the pointer, and keep the focus where it is. */
export interface PressResult {
  capture: boolean;
  keepFocus: boolean;
}

const IGNORED: PressResult = { capture: false, keepFocus: false };
const TAKEN: PressResult = { capture: true, keepFocus: false };

/** The source whose item the last press took to drag. */
let pressedSource: DrawingSource | null = null;

/** The drag follows the pointer: the paper by screen pixels, the rest by sheet millimetres. */
function dragTo(drag: Drag, { p, screen }: SheetPointer): void {
  if (drag.kind === 'pan')
    return canvasActions.panTo([drag.orig[0] + screen[0] - drag.screen[0], drag.orig[1] + screen[1] - drag.screen[1]]);
  const to: V2 = [drag.orig[0] + p[0] - drag.start[0], drag.orig[1] + p[1] - drag.start[1]];
  if (drag.kind === 'ext') pressedSource?.drag?.(drag.id, to);
  else if (drag.kind === 'view') drawingActions.moveView(drag.id, to);
  else if (drag.kind === 'note') drawingActions.moveNote(drag.id, to, drag.start);
}

export const sheetInput = {
  /** a press of `button` (0 left, 1 middle, 2 right), with Alt held or not */
  down(at: SheetPointer, button: number, alt: boolean): PressResult {
    newDrawingDrag();
    if (button === 1 || button === 2 || (button === 0 && alt)) {
      const { pan } = useCanvas.getState();
      canvasActions.startDrag({ kind: 'pan', id: '', start: [0, 0], orig: pan, screen: at.screen });
      return TAKEN;
    }
    const host = button === 0 ? eventHost() : null;
    if (!host) return button === 0 ? TAKEN : IGNORED;
    for (const source of drawingSources()) {
      const hook = source.down?.(host.sheet, host.lines, at.p);
      if (hook === true) return TAKEN;
      if (hook) {
        pressedSource = source;
        drawingEdits.select(hook.id);
        canvasActions.startDrag({ kind: 'ext', id: hook.id, start: at.p, orig: hook.orig, screen: at.screen });
        return TAKEN;
      }
    }
    const answer = TOOL_HANDLERS[host.tool].down(host, at);
    return answer === 'keepFocus' ? { capture: true, keepFocus: true } : TAKEN;
  },

  move(at: SheetPointer): void {
    canvasActions.pointAt(at.p);
    const { drag } = useCanvas.getState();
    if (drag) dragTo(drag, at);
  },

  up(at: SheetPointer): void {
    const { drag, projDrag } = useCanvas.getState();
    canvasActions.endDrags();
    const host = eventHost();
    if (host) TOOL_HANDLERS[host.tool].up?.(host, at, { drag, projDrag });
  },

  /** the pointer was taken away: every drag ends, nothing is placed */
  cancel(): void {
    canvasActions.endDrags();
  },

  /** the wheel zooms about the pointer, `offset` px from the middle of the canvas */
  wheel(deltaY: number, offset: V2): void {
    const { zoom: k0, pan } = useCanvas.getState();
    const k1 = Math.min(20, Math.max(0.2, k0 * Math.exp(-deltaY * 0.0015)));
    const k = k1 / k0;
    const [mx, my] = offset;
    canvasActions.zoomTo(k1, [mx - (mx - pan[0]) * k, my - (my - pan[1]) * k]);
  },

  /** Escape and Enter; `typing` when a field has the focus. Answers whether the key was used. */
  key(key: string, typing: boolean): boolean {
    if (key !== 'Escape' && key !== 'Enter') return false;
    const c = useCanvas.getState();
    if (c.projDrag || c.drag) {
      if (key !== 'Escape') return false;
      canvasActions.endDrags();
      return true;
    }
    const d = useDrawing.getState();
    if ((d.tool === 'select' && !d.pending) || typing) return false;
    d.setTool('select');
    return true;
  },
};

/** What the canvas shows of the running tool. */
export interface SheetLook {
  hint: string;
  cursor: string;
  preview: ToolPreview | null;
}

/** The running tool's hint, pointer and preview for the stores as the canvas draws them. */
export function sheetLook(
  sheet: DrawingSheet,
  d: ToolState & Pick<DrawingState, 'busy'>,
  c: CanvasState,
  bodies: readonly BodyInfo[],
): SheetLook {
  const host = hostOf(sheet, d, c);
  const handler = TOOL_HANDLERS[d.tool];
  return {
    hint: d.busy ? 'Projecting views…' : firstAnswer((source) => source.hint?.() || undefined) || handler.hint(host),
    cursor: c.projDrag ? 'grabbing' : handler.cursor(host),
    preview: handler.preview?.(host, bodies) ?? null,
  };
}
