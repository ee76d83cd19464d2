// Every tooltip picture the picture maker makes, by tooltip key: the sketch tools' example sketches
// and the solid tools' example documents; and the picture keys it cannot make in this build, with
// the reason. Together they name every key of the tooltip picture table once.
import { BODY_EXAMPLES } from './bodyExamples.mjs';
import { EDITOR_EXAMPLES } from './editorExamples.mjs';
import { SKETCH_EXAMPLES } from './sketchExamples.mjs';

export const EXAMPLES = { ...SKETCH_EXAMPLES, ...EDITOR_EXAMPLES, ...BODY_EXAMPLES };
export { BODY_EXAMPLES, EDITOR_EXAMPLES, SKETCH_EXAMPLES };

const SHEET_METAL = 'the modelling service does not rebuild sheet-metal features yet';

export const NOT_MADE = {
  smFace: SHEET_METAL,
  smFlange: SHEET_METAL,
  smContour: SHEET_METAL,
  smLoft: SHEET_METAL,
  smCut: SHEET_METAL,
};
