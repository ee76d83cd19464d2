// The constraint tools: each click picks a point or an entity; a valid set adds the constraint at
// once (a conflict is refused with a message), an invalid pair starts over. Escape drops the
// items picked so far.
import type { SketchPrompt, SketchTool } from '../../../model/session';
import type { V2 } from '../../../model/types';
import { CONFLICT, CONSTRAINT_TOOLS, constraintPick } from '../pickTools';
import { promptFor } from '../prompts';
import type { ToolHandler, ToolHost } from './types';

export class ConstraintTools implements ToolHandler {
  readonly tools: readonly SketchTool[] = CONSTRAINT_TOOLS;
  /** the items picked so far */
  private picks: string[] = [];

  reset(): void {
    this.picks = [];
  }

  busy(): boolean {
    return this.picks.length > 0;
  }

  click(host: ToolHost, p: V2): void {
    const hit = host.hit(p);
    if (!hit) return;
    this.picks = [...this.picks, hit.id];
    const r = constraintPick(host.tool, host.sketch, this.picks);
    if ('more' in r) return;
    this.picks = [];
    if ('sketch' in r && !host.commit(r.sketch)) host.toast(CONFLICT, 'error');
  }

  escape(host: ToolHost): boolean {
    if (!this.picks.length) return false;
    host.reset();
    return true;
  }

  valueClosed(): void {
    this.picks = [];
  }

  prompt(host: ToolHost): SketchPrompt | null {
    return promptFor(host.tool, { clicks: 0, chain: false, value: host.valueOpen, picks: this.picks.length, boxes: 0 });
  }
}

export const constraintTools = (): ConstraintTools => new ConstraintTools();
