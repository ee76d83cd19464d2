// The mode banner over the 3D view's top-left corner: what the view is busy with (the active
// environment's own, such as an open sketch; the choice of a new sketch's plane, a command, a
// measurement), a line about it, and the button that ends it. Its kind colours the frame drawn
// round the view.
import type { ViewBanner } from '../../model/environment';
import { activeEnvironment } from '../../model/input';
import type { StoreState } from '../../model/store/state';
import { FEATURE_LABEL, featureLabel } from '../../model/types';

const WORK_KINDS: readonly string[] = ['workPlane', 'workAxis', 'workPoint', 'ucs'];

export const OK_OR_ESC = 'OK / Enter creates it  ·  Esc cancels';

function kindOf(type: string): ViewBanner['kind'] {
  if (type === 'sketch3d') return 'sk3';
  return WORK_KINDS.includes(type) ? 'work' : 'cmd';
}

/**
 * The banner for the state, or none at rest: the active environment's when it gives one.
 * `planeOffset` is the offset text of a new sketch's plane being dragged out of a face
 * ("12.5 mm"), else null.
 */
export function bannerFor(s: StoreState, planeOffset: string | null = null): ViewBanner | null {
  const own = activeEnvironment(s)?.banner?.(s);
  if (own) return own;
  if (planeOffset !== null) {
    return { kind: 'sk2', title: 'NEW 2D SKETCH', line: `Plane offset ${planeOffset}  ·  release to start sketching` };
  }
  if (s.pickingSketchPlane && !s.command) {
    return {
      kind: 'sk2',
      title: 'NEW 2D SKETCH',
      line: 'Click a plane or a flat face (drag it to offset the plane)',
      button: { label: 'Cancel', action: 'command.cancel' },
    };
  }
  if (s.command) {
    const { kind, editId, draft } = s.command;
    const label = draft.type in FEATURE_LABEL ? featureLabel(draft) : FEATURE_LABEL[kind];
    const edited = editId ? (s.features.find((f) => f.id === editId)?.name ?? draft.name) : null;
    return {
      kind: kindOf(draft.type),
      title: (edited ? `EDIT ${edited}` : label).toUpperCase(),
      line: edited ? label : OK_OR_ESC,
      button: { label: 'Cancel', action: 'command.cancel' },
    };
  }
  if (s.measure) {
    return { kind: 'cmd', title: 'MEASURE', line: 'Esc ends', button: { label: 'Done', action: 'measure.done' } };
  }
  return null;
}
