// The command picking rules of the 3D view: what may be picked, what a click does with it, the
// references made from picks, and where the value arrow and the move gizmo sit.
export type { RuleBody, RuleScene, BodySource, ScreenPoint, Ray } from './scene';
export type { PickHost } from './context';
export { wantFor } from './want';
export { onHit, refineHit, clickPick, snapPoints, coarseStep, MSG_PLANAR } from './onHit';
export { pickOne, modifierOf, type Modifier } from './pickOne';
export { refOf, axisRefOfHit, lineOfHit, lineSrc, pointSrc, vertexOfHit, segmentOfPoint } from './refs';
export { circleOfEdge, chordOfEdge } from './polyline';
export { nearestEdge, nearestFace, FIND_RADIUS } from './lookup';
export { threadFromFace, type ThreadFields } from './thread';
export {
  valueArrow,
  arrowValue,
  arrowTip,
  normalLookup,
  ARROW_MIN,
  type ValueArrow,
  type NormalAt,
} from './valueArrow';
export { gizmoAt } from './gizmo';
export { sketch3dPoint, principalAxis, type Sketch3dPick } from './sketch3dPoint';
