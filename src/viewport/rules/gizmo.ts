// Where the move gizmo sits: on the selected point of a 3D sketch being edited, or in the middle
// of the body a body move is moving (its box in the meshes the command picks on) plus the
// translation so far.
import type { StoreState } from '../../model/store';
import type { V3 } from '../../model/types';
import { add } from '../../model/vec';
import type { RuleBody } from './scene';

export function gizmoAt(s: Pick<StoreState, 'command'>, bodies: readonly RuleBody[]): V3 | null {
  const cmd = s.command;
  if (!cmd) return null;
  const draft = cmd.draft;
  if (draft.type === 'sketch3d') {
    if (cmd.pick !== 'edit3d' || cmd.sel === undefined) return null;
    const p = draft.points[cmd.sel];
    return p ? [...p] : null;
  }
  if (draft.type !== 'moveBody') return null;
  const pos = bodies[draft.body]?.positions;
  if (!pos || pos.length < 3) return null;
  const lo: V3 = [Infinity, Infinity, Infinity];
  const hi: V3 = [-Infinity, -Infinity, -Infinity];
  for (let i = 0; i + 2 < pos.length; i += 3) {
    for (let k = 0; k < 3; k++) {
      lo[k] = Math.min(lo[k], pos[i + k]);
      hi[k] = Math.max(hi[k], pos[i + k]);
    }
  }
  const centre: V3 = [(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2];
  return add(centre, draft.translate);
}
