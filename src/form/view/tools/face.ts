// Face: each click adds a corner of the face being drawn, a used vertex of the cage near the
// pointer (which joins the new face to it) or else the point of the tool's plane under it.
import { formActions, useForm } from '../../store';
import type { FormToolHandler } from './types';

/** How near, in screen pixels, a click takes an existing vertex as the corner. */
const VERTEX_PX = 12;

export const faceTool: FormToolHandler = {
  tool: 'face',
  boxes: false,
  down: (_host, at) => (at.alt ? null : 'press'),
  release(host, _press, { x, y }, { click }) {
    const s = useForm.getState();
    if (!click || s.tool?.kind !== 'face') return;
    let best = -1;
    let bestD = VERTEX_PX;
    for (const v of new Set(s.cage.faces.flat())) {
      const p = host.clientOf(s.cage.verts[v]);
      const d = Math.hypot(p.x - x, p.y - y);
      if (d < bestD) [best, bestD] = [v, d];
    }
    if (best >= 0) return formActions.facePoint(best);
    const p = host.onPlane(s.tool.plane, x, y);
    if (p) formActions.facePoint(p);
  },
  hover: (host, at) => ({ handle: null, item: host.pickAt(at.x, at.y) }),
};
