// Driven Dim.: a click on a dimension switches it between driving and driven (reference). The
// dimension is the one whose label lies nearest the click, else one on the clicked geometry.
import type { SketchPrompt } from '../../../model/session';
import type { SketchData, V2 } from '../../../model/types';
import { dimDrawing, isDimension, toggleDriven } from '../../dims';
import type { ToolFactory, ToolHost } from './types';

/** How near a label a click must land, in pixels. */
const LABEL_PICK_PX = 30;

/** The dimension under the click: by its label, else on the clicked point or entity. */
export function dimensionAt(sketch: SketchData, p: V2, wpp: number, hitId: string | null): string | null {
  let best: { id: string; d: number } | null = null;
  for (const c of sketch.constraints) {
    if (!isDimension(c)) continue;
    const label = dimDrawing(sketch, c, wpp)?.label;
    if (!label) continue;
    const d = Math.hypot(label[0] - p[0], label[1] - p[1]);
    if (d <= LABEL_PICK_PX * wpp && (!best || d < best.d)) best = { id: c.id, d };
  }
  if (best) return best.id;
  if (!hitId) return null;
  return sketch.constraints.find((c) => isDimension(c) && c.refs.includes(hitId))?.id ?? null;
}

export const drivenTool: ToolFactory = () => ({
  tools: ['driven'],
  picksItems: () => true,
  click(host: ToolHost, p: V2) {
    const id = dimensionAt(host.sketch, p, host.wpp, host.hit(p)?.id ?? null);
    if (!id) return;
    const r = toggleDriven(host.sketch, id);
    if (!r.ok) host.toast(r.error, 'error');
    else host.commit(r.sketch);
  },
  reset() {},
  prompt(): SketchPrompt {
    return { step: 'Click a dimension to switch it between driving and driven (reference)' };
  },
});
