// The markers that follow the cursor while a point is picked: the corner or work point a click
// would snap to, and for a 3D sketch the point it would add with a rubber band from its last one.
import { useStore } from '../../model/store';
import type { Markers } from '../pick/overlays';
import type { Hit } from '../pick/types';
import { coarseStep, sketch3dPoint, snapPoints, type PickHost, type ScreenPoint } from '../rules';
import { C } from '../scene/palette';

/** How near a corner must be for the snap marker: 14 pixels for point picks, 12 for a work axis. */
const POINT_SNAP_PX = 14;
const AXIS_SNAP_PX = 12;

export function hoverMarkers(host: PickHost, cursor: ScreenPoint, hit: Hit | null): Markers | null {
  const s = useStore.getState();
  const cmd = s.command;
  if (!cmd) return null;
  const draft = cmd.draft;
  if (cmd.pick === 'point3d' && draft.type === 'sketch3d') {
    const last = draft.points[draft.points.length - 1] ?? null;
    const got = sketch3dPoint(host.scene, cursor, hit, last, { extra: snapPoints(), step: coarseStep(s.units) });
    if (!got) return null;
    return {
      points: [{ point: got.point, color: got.free ? C.construction : C.hover }],
      band: last ? { a: last, b: got.point } : null,
    };
  }
  const radius =
    cmd.pick === 'point3d' ? POINT_SNAP_PX : cmd.pick === 'axisRef' && draft.type === 'workAxis' ? AXIS_SNAP_PX : 0;
  if (!radius) return null;
  const snap = host.scene.snapVertex(cursor.x, cursor.y, snapPoints(), radius);
  return snap ? { points: [{ point: snap, color: C.hover }] } : null;
}
