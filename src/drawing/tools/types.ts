// What a drawing tool sees of the sheet and what the sheet's input asks of a tool. The dispatcher
// keeps the paper's pan and zoom, the drags of views, notes and other workspaces' items, and
// Escape; a tool answers the presses on the sheet, the release of its own pull, its hint, its
// pointer and the preview of what the next press makes. A tool's state between presses is the
// drawing store's pending input, so the hint, the tool card and the preview follow it.
import type { BodyInfo } from '../../model/report';
import type { DrawingSheet, DrawingView, V2 } from '../../model/types';
import type { CanvasState } from '../canvas';
import type { DrawingPending, DrawingState, DrawTool, LineTable } from '../store';

/** A pointer on the sheet: where on the paper (mm, origin top left) and where on the screen (px). */
export interface SheetPointer {
  p: V2;
  screen: V2;
}

/** The sheet and the tool's state as one event or one drawing of the canvas sees them. */
export interface ToolHost {
  readonly sheet: DrawingSheet;
  readonly lines: LineTable;
  readonly tool: DrawTool;
  readonly pending: DrawingPending | null;
  readonly projection: DrawingState['projection'];
  readonly canvas: CanvasState;
  /** the point lies on the paper */
  onPaper(p: V2): boolean;
  /** the view under a point of the sheet; the last placed wins */
  viewAt(p: V2): DrawingView | undefined;
}

/** What the next press would make, drawn dashed above the sheet. */
export interface ToolPreview {
  /** a projected view: the line from its parent's centre, its box and its label */
  ghost?: { from: V2; at: V2; size: V2; label: string };
  /** a dimension under way: from its first point to its second or the pointer */
  line?: [V2, V2];
}

/** What a press asks of the page: `keepFocus` when it must not take the focus (from the field it opens). */
export type PressAnswer = 'keepFocus' | void;

/** One drawing tool. */
export interface DrawingToolHandler {
  readonly tool: DrawTool;
  /** a left press on the sheet that no other workspace's item took */
  down(host: ToolHost, at: SheetPointer): PressAnswer;
  /** the release of a press, after the drags it held ended; `released` is what they were */
  up?(host: ToolHost, at: SheetPointer, released: Pick<CanvasState, 'drag' | 'projDrag'>): void;
  /** the hint line's text */
  hint(host: ToolHost): string;
  /** the pointer's look over the sheet, the cursor being where it is */
  cursor(host: ToolHost): string;
  /** what the next press would make, with the bodies the views are projected from */
  preview?(host: ToolHost, bodies: readonly BodyInfo[]): ToolPreview | null;
}
