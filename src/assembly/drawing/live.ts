// The open assembly drawing follows the assembly: every change of the assembly store, of the
// environment or of the unit is looked at; a changed parts list redraws the sheet at once, and a
// changed picture re-projects the views 300 ms later, one projection at a time, the latest state
// winning. The geometry signature of the last projection that succeeded is kept, so a failed one
// is tried again on the next change.
import { drawingActions } from '../../drawing/actions';
import { activeSheet, drawingEdits, useDrawing } from '../../drawing/store';
import { useStore } from '../../model/store';
import { bom } from '../components';
import { hashText } from '../refresh';
import { useAsm } from '../state';
import { asmTop } from '../tabs';
import { setAsmDrawingMode, useAsmDrawing } from './mode';

export const REDRAW_DELAY_MS = 300;

/** What the views show: the visible occurrences' placements and every component's features. */
export function geometrySignature(): string {
  const doc = useAsm.getState().doc;
  if (!doc) return '';
  const occs = doc.occurrences
    .filter((o) => !o.hidden)
    .map((o) => `${o.id}:${o.comp}:${o.T.map((n) => n.toFixed(5)).join(',')}`)
    .join(';');
  const comps = doc.components
    .map((c) => `${c.id}:${hashText(JSON.stringify(c.part.features))}:${c.part.marker ?? ''}`)
    .join(';');
  return hashText(`${occs}|${comps}`);
}

/** What the parts list shows. */
export function listSignature(): string {
  return JSON.stringify(bom().map((r) => [r.id, r.name, r.qty, r.material, Math.round(r.mass * 100)]));
}

let projected: string | null = null;
let listShown: string | null = null;
let timer: ReturnType<typeof setTimeout> | null = null;
let inFlight = 0;
let rerun = false;
let stopWatching: (() => void) | null = null;

/** The drawing shown is an assembly's, at its top level. */
export const onAssemblyDrawing = (): boolean => useStore.getState().env === 'drawing' && asmTop();

const hasModelView = () => activeSheet()?.views.some((v) => v.kind !== 'flat') ?? false;

/** Looks at the assembly after a change: redraws the parts list, schedules a projection. */
export function scheduleRedraw(): void {
  if (!onAssemblyDrawing() || !activeSheet()) return;
  const list = listSignature();
  if (list !== listShown) {
    listShown = list;
    drawingEdits.touchLines();
  }
  if (!hasModelView() || geometrySignature() === projected) return;
  if (timer) clearTimeout(timer);
  timer = setTimeout(runRedraw, REDRAW_DELAY_MS);
}

function runRedraw(): void {
  timer = null;
  if (inFlight > 0) {
    rerun = true;
    return;
  }
  if (geometrySignature() === projected || !onAssemblyDrawing()) return;
  void drawingActions.refresh();
}

/**
 * Runs one projection of the assembly drawing: while it runs the live redraw waits; when it
 * answered and covered every model view of the sheet, its signature counts as projected.
 */
export async function trackProjection<T>(full: boolean, work: () => Promise<T>): Promise<T> {
  const signature = geometrySignature();
  inFlight++;
  try {
    const answer = await work();
    if (full) projected = signature;
    return answer;
  } finally {
    inFlight--;
    if (inFlight === 0 && rerun) {
      rerun = false;
      scheduleRedraw();
    }
  }
}

/** Starts following the assembly, the design store and the drawing tool, once; later calls do nothing. */
export function startWatching(): void {
  if (stopWatching) return;
  const offAsm = useAsm.subscribe(scheduleRedraw);
  const offStore = useStore.subscribe((s, prev) => {
    if (s.env !== prev.env || s.units !== prev.units) scheduleRedraw();
  });
  // another drawing tool ends the balloon and parts-list modes
  const offTool = useDrawing.subscribe((s, prev) => {
    if (s.tool !== prev.tool && useAsmDrawing.getState().mode) setAsmDrawingMode(null);
  });
  stopWatching = () => {
    offAsm();
    offStore();
    offTool();
  };
}

/** Stops following and forgets what was projected (the workbench closes, or a test ends). */
export function stopLive(): void {
  stopWatching?.();
  stopWatching = null;
  if (timer) clearTimeout(timer);
  timer = null;
  projected = null;
  listShown = null;
  inFlight = 0;
  rerun = false;
}
