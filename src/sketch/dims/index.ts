// Dimensions and typed values of the sketch editor, free of the scene.
export { MSG } from './messages';
export { measure, centreOf, lineAngle } from './measure';
export {
  prepareDims,
  exprFailMessage,
  droppedExprMessage,
  isDimension,
  isLengthDim,
  type PrepareResult,
} from './prepare';
export { evalDimText, dimParams, isPlainNumber, evalLength, type DimValue } from './value';
export { addDimension, addEach, toggleDriven, trySolve, type Added } from './add';
export {
  firstDimPick,
  secondDimPick,
  existingDim,
  pairAs,
  pairKindAt,
  placeOffset,
  type DimPlan,
  type PairKind,
} from './pick';
export {
  linFrame,
  dimDrawing,
  dimLabelText,
  dimTooltip,
  shownValue,
  DIM_COLOR,
  type Arrow,
  type DimDrawing,
  type LinFrame,
} from './draw';
export {
  dynSpec,
  constrain,
  dynDims,
  evalBox,
  evalPrecise,
  isStartKey,
  DynBoxes,
  type DynBoxSpec,
  type DynKey,
  type DynShape,
  type DynStage,
  type Locks,
} from './dyn';
export { trackingDims, nearestPointId } from './tracking';
export { glyphPlaces, glyphTooltip, type GlyphPlace } from './glyphs';
export { makeLabel, setLabel, type LabelSpec } from './labels';
export { placeDimension, editDimensionValue, offeredText, type DimEdit } from './edit';
export { dimLabelAnchor, dimLabelAt } from './labelHit';
export { PRECISE_TOOLS, TRACKING_TOOLS, openPrecise } from './tools';
export { makeGlyphIcon, ICON_ART, ICON_PX, type IconArt } from './icons';
export { PreciseInput } from './precise';
