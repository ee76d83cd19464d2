// Driven Dim.: a click on a dimension's value label switches it between driving and driven
// (reference). The label is found by the same hit test that Select and Dimension use.
import type { SketchPrompt } from '../../../model/session';
import type { V2 } from '../../../model/types';
import { toggleDriven } from '../../dims';
import type { ToolFactory, ToolHost } from './types';

export const drivenTool: ToolFactory = () => ({
  tools: ['driven'],
  picksItems: () => true,
  click(host: ToolHost, p: V2) {
    const id = host.labelHit(p);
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
