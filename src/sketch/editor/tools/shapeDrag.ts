// Press-drag-release for the two-corner rectangle and the centre-point circle: a press dragged
// beyond the click tolerance and released makes the shape from the press to the release. Both
// ends go through the editor's ordinary clicks, so they snap, reuse points and start tracking
// exactly as two clicks would. With the first point already clicked, the release is the second.
import type { SketchTool } from '../../../model/session';
import type { V2 } from '../../../model/types';
import { dist } from '../../snap/geom';
import type { Click, Mods, ToolHost } from './types';

/** What of the editor the two-click shapes need. */
export interface ShapeClicks extends ToolHost {
  readonly clicks: readonly Click[];
  click(p: V2, mods?: Mods): void;
}

const DRAG_TOOLS: readonly SketchTool[] = ['rect', 'circle'];

const RING_STEPS = 72;

export class ShapeDrag {
  /** the press and where it snapped */
  private press: { p: V2; at: V2 } | null = null;

  reset(): void {
    this.press = null;
  }

  /** A press; kept when the tool draws its shape by dragging. */
  down(host: ShapeClicks, p: V2): void {
    this.press = DRAG_TOOLS.includes(host.tool) ? { p, at: host.where() } : null;
  }

  /** The release; true when it ended a drag (the shape made), false for a click. */
  up(host: ShapeClicks, p: V2, click: boolean): boolean {
    const press = this.press;
    this.press = null;
    if (!press || click || !DRAG_TOOLS.includes(host.tool)) return false;
    if (!host.clicks.length) host.click(press.p);
    if (host.clicks.length) host.click(p);
    return true;
  }

  /** The shape the release would make, while a drag from a first point runs. */
  preview(host: ShapeClicks): V2[][] {
    const press = this.press;
    if (!press || host.clicks.length || dist(host.cursor, press.p) <= host.tol) return [];
    const a = press.at;
    const b = host.where();
    if (host.tool === 'rect') {
      return [
        [
          [a[0], a[1]],
          [b[0], a[1]],
          [b[0], b[1]],
          [a[0], b[1]],
          [a[0], a[1]],
        ],
      ];
    }
    const r = dist(a, b);
    const ring: V2[] = [];
    for (let i = 0; i <= RING_STEPS; i++) {
      const t = (i / RING_STEPS) * Math.PI * 2;
      ring.push([a[0] + r * Math.cos(t), a[1] + r * Math.sin(t)]);
    }
    return [ring];
  }
}
