// Clicks while a command builds work geometry or takes a plane: points of a 3D sketch, a work
// point or a three-point plane ("point3d"), the picks of a work axis and the axis of a circular
// pattern ("axisRef"), and planes for work planes, mirrors and splits ("plane"), including the
// line an angled work plane turns about.
import { anglePlane, axisFromRefs, hingeError, offsetPlane, planeFrom3, planeFromFace } from '../../model/planes';
import type { AxisRef, Feature, FeatureOf, GeoSrc, Line3, PlaneDef, V3 } from '../../model/types';
import { dot, normalize, sub } from '../../model/vec';
import type { Hit } from '../pick/types';
import type { RuleCtx } from './context';
import { planarNormal } from './onHitBody';
import { axisRefOfHit, lineOfHit, lineSrc } from './refs';
import { pointCount, pointOf } from './polyline';

export const MSG_IN_LINE = 'The three points are in line - pick a point off that line';
export const MSG_AXIS_PICK = 'Pick a point, straight or round edge, line, plane or round face';
export const MSG_HINGE_PICK = 'Pick a straight edge, sketch line, work axis or 3D sketch line';
export const MSG_BASE_OFF_LINE =
  'That face does not contain the line the plane turns around - pick a face along the line';

export function onPoint3d(c: RuleCtx, hit: Hit): void {
  const draft = c.cmd.draft;
  const p: V3 = [...hit.point];
  if (draft.type === 'sketch3d') c.update({ points: [...draft.points, p] });
  else if (draft.type === 'workPoint') c.update({ point: p });
  else if (draft.type === 'workPlane') {
    const pts = [...((draft.pts?.length ?? 0) >= 3 ? [] : (draft.pts ?? [])), p];
    if (pts.length < 3) {
      c.update({ pts });
      return;
    }
    const base = planeFrom3(pts);
    if (!base) {
      c.error(MSG_IN_LINE);
      return;
    }
    c.update({ pts, base, plane: offsetPlane(base, draft.offset ?? 0) });
  }
}

/** Whether a work axis's picks already make an axis that a new pick replaces. */
const finished = (refs: readonly AxisRef[]) => refs.length >= 2 || (refs.length === 1 && refs[0].kind === 'line');

export function onAxisRef(c: RuleCtx, hit: Hit): void {
  const draft = c.cmd.draft;
  if (draft.type === 'patternCirc') {
    circularAxis(c, hit);
    return;
  }
  if (draft.type !== 'workAxis') return;
  const ref = axisRefOfHit(c.bodies, c.features, hit);
  if (!ref) {
    c.error(MSG_AXIS_PICK);
    return;
  }
  const old = draft.refs ?? [];
  const lineAfterPlane = old.length === 1 && old[0].kind === 'plane' && ref.kind === 'line';
  const refs = finished(old) || lineAfterPlane ? [ref] : [...old, ref];
  const axis = axisFromRefs(refs);
  if (axis && 'error' in axis) {
    c.error(axis.error);
    return;
  }
  c.update(axis ? { refs, origin: axis.origin, dir: axis.dir } : { refs });
}

/** A circular pattern turns about a round face's axis, a flat face's normal or an edge. */
function circularAxis(c: RuleCtx, hit: Hit): void {
  if (hit.kind === 'face') {
    const face = hit.body === undefined || hit.index === undefined ? undefined : c.bodies[hit.body]?.faces[hit.index];
    if (face?.type === 'cylinder') {
      c.update({ origin: [...face.axisPt], axis: normalize([...face.dir]) });
      return;
    }
    const n = planarNormal(c, hit);
    if (n) c.update({ origin: [...hit.point], axis: normalize(n) });
    return;
  }
  if (hit.kind !== 'edge' || hit.body === undefined || hit.index === undefined) return;
  const poly = c.bodies[hit.body]?.edges[hit.index];
  const n = poly ? pointCount(poly) : 0;
  if (!poly || n < 2) return;
  const first = pointOf(poly, 0);
  const d = sub(pointOf(poly, n - 1), first);
  if (dot(d, d) > 0) c.update({ origin: first, axis: normalize(d) });
}

const LINE_KINDS: readonly Hit['kind'][] = ['edge', 'sketchLine', 'workAxis', 'sketch3d'];

/** The distance from a point to a plane. */
const offPlane = (p: V3, plane: PlaneDef) => Math.abs(dot(sub(p, plane.origin), normalize(plane.normal)));

/** The base of an angled work plane must hold its line: parallel to it and through it. */
function holdsLine(base: PlaneDef, axis: Line3): boolean {
  return !hingeError(base, axis) && offPlane(axis.origin, base) < 1e-3;
}

/** A plane or planar face as a plane with its origin at the click on a face; null for anything else. */
function planeOfHit(c: RuleCtx, hit: Hit): { plane: PlaneDef; face: boolean } | null {
  if (hit.kind === 'plane' && hit.plane) return { plane: hit.plane, face: false };
  const n = planarNormal(c, hit);
  if (!n) return null;
  const p: V3 = [...hit.point];
  return { plane: { ...planeFromFace(p, n), origin: p }, face: true };
}

export function onPlane(c: RuleCtx, hit: Hit): void {
  const draft = c.cmd.draft;
  if (draft.type === 'workPlane' && LINE_KINDS.includes(hit.kind)) {
    hingeLine(c, draft, hit);
    return;
  }
  const got = planeOfHit(c, hit);
  if (!got) return;
  const { plane, face } = got;
  const origin: V3 = [...plane.origin];
  const normal: V3 = [...plane.normal];
  if (draft.type === 'mirror') c.update(face ? { origin, normal, body: hit.body ?? 0 } : { origin, normal });
  else if (draft.type === 'split') c.update({ origin, normal });
  else if (draft.type === 'workPlane') workPlaneBase(c, draft, hit, plane, face);
}

function workPlaneBase(c: RuleCtx, draft: FeatureOf<'workPlane'>, hit: Hit, base: PlaneDef, face: boolean): void {
  const angled = draft.method === 'angle' && draft.axis;
  if (angled && !holdsLine(base, draft.axis!)) {
    c.error(MSG_BASE_OFF_LINE);
    return;
  }
  const baseSrc: GeoSrc | undefined = face
    ? { el: 'face', body: hit.body ?? 0, p: [...hit.point], d: [...base.normal] }
    : undefined;
  const offset = draft.offset ?? 0;
  const plane = angled ? anglePlane(base, draft.axis!, draft.angle ?? 45, offset) : offsetPlane(base, offset);
  c.update({ base, baseSrc, plane } as Partial<Feature>);
}

function hingeLine(c: RuleCtx, draft: FeatureOf<'workPlane'>, hit: Hit): void {
  const line = lineOfHit(c.bodies, c.features, hit);
  if (!line) {
    c.error(MSG_HINGE_PICK);
    return;
  }
  const axis: Line3 = { origin: line.origin, dir: normalize(line.dir) };
  const wrong = hingeError(draft.base, axis);
  if (wrong) {
    c.error(wrong);
    return;
  }
  const angle = draft.angle ?? 45;
  const offset = draft.method === 'angle' ? (draft.offset ?? 0) : 0;
  const fromAxis = hit.kind === 'workAxis' ? hit.sketch : undefined;
  c.update({
    method: 'angle',
    axis,
    angle,
    offset,
    axisFrom: fromAxis,
    axisSrc: fromAxis ? undefined : (lineSrc(c.bodies, hit) ?? undefined),
    plane: anglePlane(draft.base, axis, angle, offset),
  });
}
