// Dimension: a click on a dimension's label edits it; else a circle (diameter) or an arc (radius),
// a line then empty space (its length), or two items (a distance or an angle). The dimension then
// follows the cursor, a point pair changing between aligned, horizontal and vertical with where the
// cursor lies, until a click places it and opens its value box (or the driving dimension the
// sketch already has for the same items).
import type { SketchPrompt, SketchTool } from '../../../model/session';
import type { SkConstraint, V2 } from '../../../model/types';
import {
  dimDrawing,
  dimLabelAnchor,
  dimLabelText,
  existingDim,
  firstDimPick,
  pairKindAt,
  placeOffset,
  secondDimPick,
  type DimPlan,
} from '../../dims';
import { promptFor } from '../prompts';
import type { ToolFactory, ToolHandler, ToolHost, ToolLabel } from './types';

/** A dimension being placed: its plan and the id it will have. */
interface Placing {
  plan: DimPlan;
  id: string;
}

class DimensionTool implements ToolHandler {
  readonly tools: readonly SketchTool[] = ['dimension'];
  /** the items picked so far: a point, or a line that may be measured alone */
  private picks: string[] = [];
  /** the dimension that follows the cursor until a click places it */
  private placing: Placing | null = null;

  reset(): void {
    this.picks = [];
    this.placing = null;
  }

  busy(): boolean {
    return this.picks.length > 0 || this.placing !== null;
  }

  /** Escape drops the dimension being placed, or the items picked so far. */
  escape(host: ToolHost): boolean {
    if (!this.busy()) return false;
    host.reset();
    return true;
  }

  /** The tool picks items rather than placing points, so nothing snaps. */
  picksItems(): boolean {
    return true;
  }

  click(host: ToolHost, p: V2): void {
    if (host.valueOpen) return;
    if (this.placing) {
      const { plan } = this.placing;
      const c = this.at(host, this.placing, p);
      this.placing = null;
      host.openNewDimension(c, p, plan.pair);
      return;
    }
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
      this.begin(host, first.plan, p);
      return;
    }
    const line = this.picks[0];
    const plan = secondDimPick(host.sketch, line, hit?.id ?? null);
    this.picks = [];
    if (!plan) return;
    // a line's length has followed the cursor since the line was picked: this click places it
    if (plan.refs.length === 1 && plan.refs[0] === line) this.open(host, { plan, id: host.newId('d') }, p);
    else this.begin(host, plan, p);
  }

  /** Opens the driving dimension the sketch already has for `plan`, else starts placing a new one. */
  private begin(host: ToolHost, plan: DimPlan, at: V2): void {
    const existing = existingDim(host.sketch, plan);
    if (existing) {
      host.setSelection([existing]);
      host.editDimension(existing);
      return;
    }
    this.placing = { plan, id: host.newId('d') };
    host.move(at);
  }

  private open(host: ToolHost, placing: Placing, at: V2): void {
    const existing = existingDim(host.sketch, placing.plan);
    if (existing) {
      host.setSelection([existing]);
      host.editDimension(existing);
      return;
    }
    host.openNewDimension(this.at(host, placing, at), at, placing.plan.pair);
  }

  /** The dimension as it would be placed with the cursor at `cursor`: a point pair's kind follows it. */
  private at(host: ToolHost, placing: Placing, cursor: V2): SkConstraint {
    const { plan, id } = placing;
    const kind = plan.pair ? pairKindAt(host.sketch, plan.refs, cursor) : { kind: plan.kind, s: plan.s };
    const c: SkConstraint = { id, kind: kind.kind, refs: plan.refs, ...(kind.s ? { s: kind.s } : {}) };
    const off = placeOffset(host.sketch, c, cursor);
    return off ? { ...c, off } : c;
  }

  /** What follows the cursor: the dimension being placed, or a picked line's length. */
  private following(host: ToolHost): SkConstraint | null {
    if (host.valueOpen) return null;
    if (this.placing) return this.at(host, this.placing, host.cursor);
    const line = this.picks[0];
    const first = line === undefined ? null : firstDimPick(host.sketch, line);
    if (!first || first === 'hold') return null;
    return this.at(host, { plan: { kind: 'distance', refs: [line] }, id: 'placing' }, host.cursor);
  }

  preview(host: ToolHost): V2[][] {
    const c = this.following(host);
    return c ? (dimDrawing(host.sketch, c, host.wpp)?.lines.map(([a, b]) => [a, b]) ?? []) : [];
  }

  labels(host: ToolHost): ToolLabel[] {
    const c = this.following(host);
    const at = c ? dimLabelAnchor(host.sketch, c, host.wpp) : null;
    return c && at ? [{ at, text: dimLabelText(host.sketch, c, host.units), className: 'sk-dim placing' }] : [];
  }

  prompt(host: ToolHost): SketchPrompt | null {
    return promptFor('dimension', {
      clicks: this.placing ? 1 : 0,
      chain: false,
      value: host.valueOpen,
      picks: this.picks.length,
      boxes: 0,
    });
  }
}

export const dimensionTool: ToolFactory = () => new DimensionTool();
