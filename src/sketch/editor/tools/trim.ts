// Trim, Extend and Split: a click on a curve cuts it back to the nearest crossings, grows it to the
// next curve it meets, or splits it where others cross it; a click that finds nothing to do says why.
import type { SketchPrompt, SketchTool } from '../../../model/session';
import type { V2 } from '../../../model/types';
import { MSG } from '../../dims';
import { CURVE_TOOLS, curveOp } from '../pickTools';
import { promptFor } from '../prompts';
import type { ToolHandler, ToolHost } from './types';

export class TrimTools implements ToolHandler {
  readonly tools: readonly SketchTool[] = CURVE_TOOLS;

  reset(): void {}

  click(host: ToolHost, p: V2): void {
    const hit = host.hit(p);
    const r = curveOp(host.tool, host.sketch, hit?.kind === 'entity' ? hit.id : '', p);
    if ('error' in r) host.toast(r.error, 'error');
    else if (!host.commit(r.sketch)) host.toast(MSG.cannotSolve, 'error');
  }

  prompt(host: ToolHost): SketchPrompt | null {
    return promptFor(host.tool, { clicks: 0, chain: false, value: host.valueOpen, picks: 0, boxes: 0 });
  }
}

export const trimTools = (): TrimTools => new TrimTools();
