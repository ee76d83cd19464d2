// What the shown lines of each drawing view were projected from: the part as the kernel's document,
// the rebuild that was current, and the view's request. A view whose lines came from the same three
// is not asked for again, so re-entering a drawing of an unchanged part shows the lines it has at
// once and sends the service nothing. Any rebuild counts as a change (a derived file may have
// changed on disk with the same features); the service's own view cache answers those quickly.
import type { ViewRequest } from '../kernel/api';

/** The part a refresh projects: its kernel document and the rebuild result it was current with. */
export interface PartSource {
  doc: string;
  rebuild: number;
}

interface ViewSource extends PartSource {
  request: string;
}

/** At most this many views are remembered; the oldest are forgotten first. */
const MOST_VIEWS = 256;

const rebuilds = new WeakMap<object, number>();
let nextRebuild = 1;
const views = new Map<string, ViewSource>();

/** The part as it is now: `result` is the current rebuild result (null before the first). */
export function partSource(doc: string, result: object | null | undefined): PartSource {
  let rebuild = 0;
  if (result) {
    rebuild = rebuilds.get(result) ?? nextRebuild++;
    rebuilds.set(result, rebuild);
  }
  return { doc, rebuild };
}

/** Whether the view's lines were projected from this part with this request. */
export function projectedFrom(viewId: string, part: PartSource, request: ViewRequest): boolean {
  const known = views.get(viewId);
  return (
    !!known && known.rebuild === part.rebuild && known.request === JSON.stringify(request) && known.doc === part.doc
  );
}

/** Notes that the view's lines now come from this part and request. */
export function noteProjected(viewId: string, part: PartSource, request: ViewRequest): void {
  views.delete(viewId);
  views.set(viewId, { ...part, request: JSON.stringify(request) });
  for (const oldest of views.keys()) {
    if (views.size <= MOST_VIEWS) break;
    views.delete(oldest);
  }
}

/** Forgets where the view's lines came from: its next refresh projects it. */
export function forgetProjected(viewId: string): void {
  views.delete(viewId);
}

/** Forgets every view's source: the next refresh projects all it is asked for. */
export function forgetAllProjected(): void {
  views.clear();
}
