// The tool card's model and the per-command step table, for the 3D view's hint line and the
// panels; the card itself is the frame's (components/toolCard).
export { commandSteps, fineStep, PROFILE_HINT, type Step, type StepContext, type CommandSteps } from './steps';
export { commandHint } from './hints';
export { TOOL_NAME, toolName, toolIcon } from './toolNames';
export { advancePick, activeStep, stepOfPick, type AdvanceMemory } from './advance';
export { commandCard, dockedCard, stepNotes, stepMark, type CardModel } from './card';
export { countText, COUNT_UNITS, type CountUnit } from './units';
