// What the 3D view may pick in the present situation: the want set handed to the scene's pick,
// or null when nothing is picked (in a sketch, in the render studio, or while the running command
// takes no clicks).
import type { StoreState } from '../../model/store';
import type { PickWant } from '../pick/types';

type WantState = Pick<StoreState, 'mode' | 'env' | 'measure' | 'pickingSketchPlane' | 'command'>;

const FACES_EDGES: PickWant = { faces: true, edges: true };
const FACES_PLANES: PickWant = { faces: true, planes: true };
const ANYTHING: PickWant = { faces: true, edges: true, regions: true, planes: true };

export function wantFor(s: WantState): PickWant | null {
  if (s.mode === 'sketch' || s.env === 'render' || s.env === 'form') return null;
  if (s.measure) return FACES_EDGES;
  if (s.pickingSketchPlane) return FACES_PLANES;
  const cmd = s.command;
  if (!cmd) return ANYTHING;
  const draft = cmd.draft;
  const work = { sketch3d: true, workAxes: true, axes: true, skipWork: draft.id };
  switch (cmd.pick) {
    case 'region': {
      const sketch = 'sketch' in draft && typeof draft.sketch === 'string' ? draft.sketch : undefined;
      const picked = 'regions' in draft && draft.regions.length > 0;
      return picked && sketch ? { regions: true, preferSketch: sketch } : { regions: true };
    }
    case 'axis':
    case 'curves':
      return { axes: true };
    case 'path':
      return cmd.kind === 'sweep' || cmd.kind === 'pipe' ? { axes: true, sketch3d: true } : { axes: true };
    case 'cylinder':
    case 'face':
    case 'facePoint':
      return { faces: true };
    case 'point3d':
      return FACES_EDGES;
    case 'edit3d':
    case 'none':
      return null;
    case 'axisRef':
      return draft.type === 'workAxis' ? { faces: true, edges: true, planes: true, ...work } : FACES_EDGES;
    case 'fixedPlane':
      return FACES_PLANES;
    case 'edge':
      return { edges: true };
    case 'plane':
      return draft.type === 'workPlane' ? { faces: true, planes: true, edges: true, ...work } : FACES_PLANES;
    default:
      return ANYTHING;
  }
}
