// Tracking from the last shape: after a tool of the tracking family made something, a point of it
// becomes the reference of the next shape. While that shape waits for its first point, the typed
// boxes measure distance and angle from the reference; a first point placed by a typed distance is
// dimensioned from the reference once the shape exists.
import type { SketchTool } from '../../model/session';
import type { SketchData, V2 } from '../../model/types';
import { nearestPointId, trackingDims, TRACKING_TOOLS } from '../dims';
import type { NewId } from '../snap/pointAt';

export const TRACK_TIP =
  'Measured from the last shape: type the distance (Tab = angle)  ·  it lines up horizontally / vertically when close';

const LINE_TOOLS: readonly SketchTool[] = ['line', 'centerline'];

/** The points of `now` that `before` did not have. */
function newPoints(before: SketchData, now: SketchData): string[] {
  const had = new Set(before.points.map((p) => p.id));
  return now.points.filter((p) => !had.has(p.id)).map((p) => p.id);
}

export class Tracking {
  /** the reference point's id */
  ref: string | null = null;
  /** the sketch before the shape's first click and where that click landed */
  private shape: { base: SketchData; first: V2 } | null = null;
  /** a first point placed by a typed distance from the reference */
  private typed: { ref: string; at: V2; length: number } | null = null;

  /** Forgets everything (a new tool). */
  drop(): void {
    this.ref = null;
    this.shape = null;
    this.typed = null;
  }

  /** Forgets the shape under way (Escape, reset), keeping the reference. */
  abandon(): void {
    this.shape = null;
    this.typed = null;
  }

  /** The reference's position while `tool` waits for its first point, else null. */
  refAt(sketch: SketchData, tool: SketchTool, waiting: boolean): V2 | null {
    if (!waiting || !this.ref || !TRACKING_TOOLS.has(tool)) return null;
    const p = sketch.points.find((q) => q.id === this.ref);
    return p ? [p.x, p.y] : null;
  }

  /** A click of a tracking tool is about to land at `at`; `length` when typed from the reference. */
  beforeClick(sketch: SketchData, tool: SketchTool, waiting: boolean, at: V2, length: number | undefined): void {
    if (!TRACKING_TOOLS.has(tool) || !waiting) return;
    this.shape = { base: sketch, first: at };
    this.typed = length !== undefined && this.ref ? { ref: this.ref, at, length } : null;
  }

  /**
   * After a click: when the tool made its shape, the typed distance becomes a dimension (the sketch
   * to commit is returned) and the reference moves to the new shape.
   */
  afterClick(now: SketchData, tool: SketchTool, busy: boolean, chainLast: string | null, mk: NewId): SketchData | null {
    const shape = this.shape;
    if (!shape || !TRACKING_TOOLS.has(tool) || now === shape.base) return null;
    const line = LINE_TOOLS.includes(tool);
    if (busy && !line) return null;
    const fresh = newPoints(shape.base, now);
    let out: SketchData | null = null;
    if (this.typed && fresh.length) {
      const dimmed = trackingDims(now, this.typed.ref, fresh, this.typed.at, this.typed.length, mk);
      if (dimmed !== now) out = dimmed;
    }
    this.typed = null;
    const had = new Set(shape.base.entities.map((e) => e.id));
    const round = now.entities.find(
      (e) => !had.has(e.id) && (e.kind === 'circle' || e.kind === 'arc' || e.kind === 'ellipse'),
    );
    if (line && chainLast) this.ref = chainLast;
    else if (round && 'c' in round) this.ref = round.c;
    else this.ref = nearestPointId(now, fresh, shape.first) ?? this.ref;
    if (!busy) this.shape = null;
    return out;
  }
}
