// What a click in the 3D view does: adds a measure point, starts a sketch on the picked plane,
// changes the selection, or, in a command, hands the hit to the rule of the command's pick mode.
// Before that, point picks are refined (corners snap, a 3D sketch takes points in space).
import { planeFromFace } from '../../model/planes';
import { useStore } from '../../model/store';
import type { Sel } from '../../model/session';
import type { V3 } from '../../model/types';
import type { Hit } from '../pick/types';
import { ruleCtx, withDraft, type PickHost } from './context';
import { onAxisRef, onPlane, onPoint3d } from './onHitWork';
import { onCylinder, onEdge, onFace, onFacePoint, onFixedPlane, planarNormal } from './onHitBody';
import { onAxis, onCurves, onPath, onRegion } from './onHitSketch';
import type { Modifier } from './pickOne';
import type { ScreenPoint } from './scene';
import { SNAP_PX, sketch3dPoint } from './sketch3dPoint';
import { wantFor } from './want';

export const MSG_PLANAR = 'Pick a planar face';

const ADDITIVE: Record<Modifier, boolean | 'add' | 'remove'> = {
  remove: 'remove',
  add: 'add',
  toggle: true,
  replace: false,
};

const SELECTABLE: readonly Hit['kind'][] = ['face', 'edge', 'plane', 'region'];

/** The selection entry of a hit, without the fields it does not have. */
function selOf(hit: Hit): Sel {
  const sel: Sel = { kind: hit.kind as Sel['kind'] };
  const { body, index, sketch, point, normal, plane, label, work } = hit;
  Object.assign(
    sel,
    Object.fromEntries(
      Object.entries({ body, index, sketch, point, normal, plane, label, work }).filter(([, v]) => v !== undefined),
    ),
  );
  return sel;
}

export function onHit(host: PickHost, hit: Hit | null, mod: Modifier): void {
  const s = useStore.getState();
  if (s.measure) {
    if (!hit) return;
    const normal = hit.kind === 'face' && hit.normal ? hit.normal : undefined;
    s.addMeasurePoint(hit.point, hit.kind === 'face' ? `face (${hit.label ?? 'other'})` : hit.kind, normal);
    return;
  }
  if (s.pickingSketchPlane && !s.command) {
    if (hit?.kind === 'plane' && hit.plane) host.startSketch(hit.plane, hit.work ? { onPlane: hit.work } : {});
    else if (hit?.kind === 'face') {
      const normal = planarNormal({ bodies: host.scene.pickBodies() }, hit);
      if (!normal) s.toast(MSG_PLANAR, 'error');
      else
        host.startSketch(planeFromFace(hit.point, normal), { attach: { point: [...hit.point], normal: [...normal] } });
    }
    return;
  }
  const cmd = s.command;
  if (!cmd) {
    if (!hit) s.clearSelection();
    else if (SELECTABLE.includes(hit.kind)) s.select(selOf(hit), ADDITIVE[mod]);
    return;
  }
  if (!hit) return;
  const c = ruleCtx(host, cmd);
  switch (cmd.pick) {
    case 'region':
      return onRegion(c, hit, mod);
    case 'path':
      return onPath(c, hit, mod);
    case 'curves':
      return onCurves(c, hit, mod);
    case 'axis':
      return onAxis(c, hit);
    case 'cylinder':
      return onCylinder(c, hit);
    case 'point3d':
      return onPoint3d(c, hit);
    case 'axisRef':
      return onAxisRef(c, hit);
    case 'fixedPlane':
      return onFixedPlane(c, hit);
    case 'edge':
      return onEdge(c, hit, mod);
    case 'face':
      return onFace(c, hit, mod);
    case 'facePoint':
      return onFacePoint(c, hit);
    case 'plane':
      return onPlane(c, hit);
  }
}

/** Work points and 3D sketch points that point picks snap to (the draft's own points included). */
export function snapPoints(): V3[] {
  const s = useStore.getState();
  const out: V3[] = [];
  for (const f of withDraft(s.features, s.command?.draft)) {
    if (f.suppressed || ('hidden' in f && f.hidden)) continue;
    if (f.type === 'workPoint') out.push(f.point);
    else if (f.type === 'sketch3d') out.push(...f.points);
  }
  return out;
}

/** A work axis takes corners and points this near as points. */
const AXIS_SNAP_PX = 12;

/** The coarse drag step of the document unit. */
export const coarseStep = (units: string) => (units === 'in' ? 25.4 / 16 : 1);

/**
 * The hit a click hands to `onHit`: a 3D sketch adding points takes the point `sketch3dPoint`
 * gives (also in space, where nothing was hit); other point picks take a corner or work point
 * within 14 pixels; a work axis takes one within 12 pixels as a point.
 */
export function refineHit(host: PickHost, cursor: ScreenPoint, hit: Hit | null): Hit | null {
  const s = useStore.getState();
  const cmd = s.command;
  if (!cmd) return hit;
  const scene = host.scene;
  const draft = cmd.draft;
  if (cmd.pick === 'point3d') {
    if (draft.type === 'sketch3d') {
      const last = draft.points[draft.points.length - 1] ?? null;
      const got = sketch3dPoint(scene, cursor, hit, last, { extra: snapPoints(), step: coarseStep(s.units) });
      return got && { kind: 'point', point: got.point };
    }
    const snap = scene.snapVertex(cursor.x, cursor.y, snapPoints(), SNAP_PX);
    if (!snap) return hit;
    return hit ? { ...hit, point: snap } : { kind: 'point', point: snap };
  }
  if (cmd.pick === 'axisRef' && draft.type === 'workAxis') {
    const snap = scene.snapVertex(cursor.x, cursor.y, snapPoints(), AXIS_SNAP_PX);
    if (snap) return { kind: 'point', point: snap };
  }
  return hit;
}

/** One click of the running pick: picks with the situation's want set, refines and applies it. */
export function clickPick(host: PickHost, cursor: ScreenPoint, mod: Modifier): void {
  const want = wantFor(useStore.getState());
  const hit = want ? host.scene.pick(cursor.x, cursor.y, want) : null;
  onHit(host, refineHit(host, cursor, hit), mod);
}
