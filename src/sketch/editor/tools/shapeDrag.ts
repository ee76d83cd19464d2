// Press-drag-release for the two-corner rectangle and the centre-point circle: a press dragged
// beyond the click tolerance and released makes the shape from the press to the release. Both
// ends go through the editor's ordinary clicks, so they snap, reuse points and start tracking
// exactly as two clicks would. With the first point already clicked, the release is the second.
import type { SketchTool } from '../../../model/session';
import type { V2 } from '../../../model/types';
import { dist } from '../../snap/geom';
import type { Click, ToolHost } from './types';

const DRAG_TOOLS: readonly SketchTool[] = ['rect', 'circle'];

const RING_STEPS = 72;

/** A closed circle of `RING_STEPS` chords about `c`, for previews. */
export function ring(c: V2, r: number): V2[] {
  const out: V2[] = [];
  for (let i = 0; i <= RING_STEPS; i++) {
    const t = (i / RING_STEPS) * Math.PI * 2;
    out.push([c[0] + r * Math.cos(t), c[1] + r * Math.sin(t)]);
  }
  return out;
}

/** The closed outline of the axis-parallel rectangle with corners `a` and `b`, for previews. */
export function box(a: V2, b: V2): V2[] {
  return [
    [a[0], a[1]],
    [b[0], a[1]],
    [b[0], b[1]],
    [a[0], b[1]],
    [a[0], a[1]],
  ];
}

export class ShapeDrag {
  /** the press and where it snapped */
  private press: { p: V2; at: V2 } | null = null;

  /** `clicks`: the clicks the tool has taken of the shape under way */
  constructor(private readonly clicks: () => readonly Click[]) {}

  reset(): void {
    this.press = null;
  }

  /** A press; kept when the tool draws its shape by dragging. */
  down(host: ToolHost, p: V2): void {
    this.press = DRAG_TOOLS.includes(host.tool) ? { p, at: host.where() } : null;
  }

  /** The release; true when it ended a drag (the shape made), false for a click. */
  up(host: ToolHost, p: V2, click: boolean): boolean {
    const press = this.press;
    this.press = null;
    if (!press || click || !DRAG_TOOLS.includes(host.tool)) return false;
    if (!this.clicks().length) host.click(press.p);
    if (this.clicks().length) host.click(p);
    return true;
  }

  /** The shape the release would make, while a drag from a first point runs. */
  preview(host: ToolHost): V2[][] {
    const press = this.press;
    if (!press || this.clicks().length || dist(host.cursor, press.p) <= host.tol) return [];
    const a = press.at;
    const b = host.where();
    if (host.tool === 'rect') return [box(a, b)];
    return [ring(a, dist(a, b))];
  }
}
