// The hint line at the foot of the 3D view: what the next click does in the current situation.
import type { StoreState } from '../../model/store/state';
import type { Hit } from '../pick/types';

type HintState = Pick<
  StoreState,
  'env' | 'mode' | 'sketchTool' | 'sketchPrompt' | 'command' | 'measure' | 'pickingSketchPlane'
>;

export const CREATES_IT = 'OK / Enter creates it';

export interface HintContext {
  /** the thing under the cursor */
  hover?: Hit | null;
  /**
   * The running command's own hint: the label of its first step not done, or its values line
   * (or null when it has none); absent while nothing describes the command's steps.
   */
  commandHint?: { step: string | null; values: string | null } | null;
}

/** The hint line's text, or null when it shows nothing. */
export function hintFor(s: HintState, ctx: HintContext = {}): string | null {
  if (s.env === 'render') return null;
  if (s.mode === 'sketch') return s.sketchTool === 'select' ? null : (s.sketchPrompt?.step ?? null);
  if (s.command) {
    const h = ctx.commandHint;
    if (h?.step) return h.step;
    return h?.values ? `${h.values}  ·  ${CREATES_IT}` : CREATES_IT;
  }
  if (s.measure) {
    return s.measure.pts.length >= 2
      ? 'Click to start a new measurement · Esc to finish'
      : 'Click two points on faces or edges';
  }
  if (s.pickingSketchPlane) {
    return 'Click an origin plane, work plane or flat face  ·  press on a face and drag = offset plane  ·  Esc cancels';
  }
  if (ctx.hover?.kind === 'face') return `Face (${ctx.hover.label ?? 'other'})`;
  return null;
}
