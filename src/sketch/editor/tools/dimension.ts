// Dimension: a click on a dimension's label edits it; else a circle (diameter) or an arc (radius)
// at once, a line then empty space (its length), or two items (a distance or an angle). The value
// box then opens on the new dimension, or on the driving one the sketch already has for them.
import type { SketchPrompt, SketchTool } from '../../../model/session';
import type { V2 } from '../../../model/types';
import { existingDim, firstDimPick, secondDimPick, type DimPlan } from '../../dims';
import { promptFor } from '../prompts';
import type { ToolFactory, ToolHandler, ToolHost } from './types';

class DimensionTool implements ToolHandler {
  readonly tools: readonly SketchTool[] = ['dimension'];
  /** the items picked so far: a point, or a line that may be measured alone */
  private picks: string[] = [];

  reset(): void {
    this.picks = [];
  }

  busy(): boolean {
    return this.picks.length > 0;
  }

  /** Escape drops the items picked so far. */
  escape(host: ToolHost): boolean {
    if (!this.picks.length) return false;
    host.reset();
    return true;
  }

  /** The tool picks items rather than placing points, so nothing snaps. */
  picksItems(): boolean {
    return true;
  }

  click(host: ToolHost, p: V2): void {
    if (host.valueOpen) return;
    if (!this.picks.length && host.clickLabel(p, false)) return;
    const hit = host.hit(p);
    if (!this.picks.length) {
      if (!hit) return;
      const first = firstDimPick(host.sketch, hit.id);
      if (!first) return;
      if (first === 'hold' || first.lineFirst) {
        this.picks = [hit.id];
        return;
      }
      this.open(host, first.plan, p);
      return;
    }
    const plan = secondDimPick(host.sketch, this.picks[0], hit?.id ?? null);
    this.picks = [];
    if (plan) this.open(host, plan, p);
  }

  /** Opens the driving dimension the sketch already has for `plan`, else the value box of a new one. */
  private open(host: ToolHost, plan: DimPlan, at: V2): void {
    const existing = existingDim(host.sketch, plan);
    if (existing) {
      host.setSelection([existing]);
      host.editDimension(existing);
      return;
    }
    host.openNewDimension(
      { id: host.newId('d'), kind: plan.kind, refs: plan.refs, ...(plan.s ? { s: plan.s } : {}) },
      at,
    );
  }

  prompt(host: ToolHost): SketchPrompt | null {
    return promptFor('dimension', {
      clicks: 0,
      chain: false,
      value: host.valueOpen,
      picks: this.picks.length,
      boxes: 0,
    });
  }
}

export const dimensionTool: ToolFactory = () => new DimensionTool();
