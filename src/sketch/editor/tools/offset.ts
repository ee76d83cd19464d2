// Offset: a click takes the whole chain of lines, arcs and splines joined end to end to the clicked
// one (of the same construction state); once confirmed, the distance box opens and a parallel copy
// is made at that distance, its sign choosing the side; then Select.
import type { SketchPrompt, SketchTool } from '../../../model/session';
import type { SketchData, SkEntity } from '../../../model/types';
import { MSG } from '../../dims';
import { SketchOps } from '../../ops';
import type { SketchHit } from '../../snap';
import { SelectFirst, selectedEntities } from './selectFirst';
import type { ToolHost } from './types';
import { offeredLength, readLength } from './values';

export const OFFSET_FAILED = 'Offset failed (radius would become negative?)';
export const OFFSET_ZERO = 'Enter a distance other than zero';

/** The end points of a curve that chains with others, or null for the rest. */
function chainEnds(e: SkEntity): [string, string] | null {
  if (e.kind === 'line' || e.kind === 'arc') return [e.p1, e.p2];
  if (e.kind === 'spline' && e.pts.length > 1) return [e.pts[0], e.pts[e.pts.length - 1]];
  return null;
}

/** The entity with every line, arc and spline joined to it end to end, of its construction state. */
export function chainOf(sketch: SketchData, id: string): string[] {
  const start = sketch.entities.find((e) => e.id === id);
  if (!start) return [];
  if (!chainEnds(start)) return [id];
  const construction = !!start.construction;
  const curves = sketch.entities.filter((e) => !!e.construction === construction && chainEnds(e));
  const byPoint = new Map<string, SkEntity[]>();
  for (const e of curves) for (const p of chainEnds(e)!) byPoint.set(p, [...(byPoint.get(p) ?? []), e]);
  const seen = new Set([id]);
  const queue: SkEntity[] = [start];
  while (queue.length) {
    for (const p of chainEnds(queue.pop()!)!) {
      for (const next of byPoint.get(p) ?? []) {
        if (seen.has(next.id)) continue;
        seen.add(next.id);
        queue.push(next);
      }
    }
  }
  return sketch.entities.filter((e) => seen.has(e.id)).map((e) => e.id);
}

export class OffsetTool extends SelectFirst {
  readonly tools: readonly SketchTool[] = ['offset'];

  protected itemsOf(host: ToolHost, hit: SketchHit): string[] {
    return hit.kind === 'entity' ? chainOf(host.sketch, hit.id) : [];
  }

  protected confirmedNow(host: ToolHost): void {
    host.openForm({
      fields: [{ label: 'Offset distance', text: offeredLength(host, 2) }],
      at: host.cursor,
      apply: ([text]) => {
        const d = readLength(host, text);
        if (d === null) return MSG.badValue;
        if (Math.abs(d) < 1e-9) return OFFSET_ZERO;
        const ops = new SketchOps(host.sketch, (prefix) => host.newId(prefix));
        if (!ops.offset(selectedEntities(host), d)) return OFFSET_FAILED;
        if (!host.commit(ops.clean())) return MSG.cannotSolve;
        host.setTool('select');
        return null;
      },
      cancel: () => {
        this.confirmed = false;
      },
    });
  }

  protected act(): void {}

  protected stepPrompt(): SketchPrompt {
    return { step: 'Type the values' };
  }
}

export const offsetTool = (): OffsetTool => new OffsetTool();
