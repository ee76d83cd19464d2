// Fillet and Chamfer: click the corner point where two lines meet, then type the radius, or the
// distance along the line nearest the click and an optional second distance ("= equal" when
// left empty). The last value typed is offered again.
import type { SketchPrompt, SketchTool } from '../../../model/session';
import type { V2 } from '../../../model/types';
import { MSG } from '../../dims';
import { SketchOps } from '../../ops';
import { footOnSegment, SketchIndex } from '../../snap/geom';
import type { ToolHandler, ToolHost } from './types';
import { lastLength, readLength } from './values';

export const CLICK_CORNER = 'Click the corner point where two lines meet';
export const FILLET_FAILED = 'Fillet needs a corner of two lines with room for the radius';
export const CHAMFER_FAILED = 'Chamfer needs a corner of two lines that are long enough';

/** A value small enough to fit any corner: tells whether the point is a corner at all. */
const PROBE = 1e-6;

const ops = (host: ToolHost): SketchOps => new SketchOps(host.sketch, (prefix) => host.newId(prefix));

/** The sketch point the click snapped to, or the point under it. */
function cornerPoint(host: ToolHost, p: V2): string | null {
  const ix = new SketchIndex(host.sketch);
  const snapped = host.snap?.id;
  if (snapped && ix.points.has(snapped)) return snapped;
  const hit = host.hit(p);
  return hit?.kind === 'point' ? hit.id : null;
}

/** The line at the corner nearest the click, for the chamfer's first distance. */
function nearestLine(host: ToolHost, corner: string, p: V2): string | undefined {
  const ix = new SketchIndex(host.sketch);
  let best: { id: string; d: number } | undefined;
  for (const e of host.sketch.entities) {
    if (e.kind !== 'line' || (e.p1 !== corner && e.p2 !== corner)) continue;
    const [a, b] = ix.line(e.id)!;
    const foot = footOnSegment(p, a, b).q;
    const d = Math.hypot(p[0] - foot[0], p[1] - foot[1]);
    if (!best || d < best.d) best = { id: e.id, d };
  }
  return best?.id;
}

export class CornerTools implements ToolHandler {
  readonly tools: readonly SketchTool[] = ['sketchFillet', 'sketchChamfer'];
  /** millimetres, kept while the sketch is open */
  private radius = 2;
  private distance = 2;

  reset(): void {}

  click(host: ToolHost, p: V2): void {
    const corner = cornerPoint(host, p);
    if (!corner) {
      host.toast(CLICK_CORNER, 'error');
      return;
    }
    if (host.tool === 'sketchFillet') this.fillet(host, corner, p);
    else this.chamfer(host, corner, p);
  }

  private fillet(host: ToolHost, corner: string, at: V2): void {
    if (!ops(host).fillet(corner, PROBE)) {
      host.toast(FILLET_FAILED, 'error');
      return;
    }
    host.openForm({
      fields: [{ label: 'Radius', text: lastLength(host, this.radius) }],
      at,
      apply: ([text]) => {
        const r = readLength(host, text);
        if (r === null || !(r > 0)) return MSG.positive;
        const work = ops(host);
        if (!work.fillet(corner, r)) return FILLET_FAILED;
        if (!host.commit(work.clean())) return MSG.cannotSolve;
        this.radius = r;
        return null;
      },
    });
  }

  private chamfer(host: ToolHost, corner: string, at: V2): void {
    if (!ops(host).chamfer(corner, PROBE)) {
      host.toast(CHAMFER_FAILED, 'error');
      return;
    }
    const along = nearestLine(host, corner, at);
    host.openForm({
      fields: [
        { label: 'Distance', text: lastLength(host, this.distance) },
        { label: 'Distance 2', text: '', placeholder: '= equal' },
      ],
      at,
      apply: ([first, second]) => {
        const d1 = readLength(host, first);
        const d2 = second.trim() ? readLength(host, second) : d1;
        if (d1 === null || d2 === null || !(d1 > 0) || !(d2 > 0)) return MSG.positive;
        const work = ops(host);
        if (!work.chamfer(corner, d1, d2, along)) return CHAMFER_FAILED;
        if (!host.commit(work.clean())) return MSG.cannotSolve;
        this.distance = d1;
        return null;
      },
    });
  }

  prompt(host: ToolHost): SketchPrompt {
    return {
      step: 'Click the corner where two lines meet',
      tip: host.tool === 'sketchFillet' ? 'Then type the radius' : 'Then type the distance(s)',
    };
  }
}

export const cornerTools = (): CornerTools => new CornerTools();
