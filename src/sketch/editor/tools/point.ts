// Point and Center Point: a click places a point entity (a centre point is marked as a hole
// centre), on the snapped point or tied to the curve under it.
import type { SketchPrompt, SketchTool } from '../../../model/session';
import type { SkEntity } from '../../../model/types';
import { promptFor } from '../prompts';
import type { ToolFactory, ToolHost } from './types';

export const pointTool: ToolFactory = () => ({
  tools: ['point', 'centerPoint'] as readonly SketchTool[],
  click(host: ToolHost) {
    const r = host.placed(host.sketch, host.here());
    const e: SkEntity = {
      id: host.newId('pt'),
      kind: 'point',
      p: r.id,
      ...(host.tool === 'centerPoint' ? { center: true } : {}),
    };
    host.commit({ ...r.sketch, entities: [...r.sketch.entities, e] });
  },
  reset() {},
  prompt(host: ToolHost): SketchPrompt | null {
    return promptFor(host.tool, { clicks: 0, chain: false, value: false, picks: 0, boxes: 0 });
  },
});
