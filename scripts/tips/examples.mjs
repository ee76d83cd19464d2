// Every tooltip picture the picture maker makes, by tooltip key: the sketch tools' example sketches
// and the solid tools' example documents; and the picture keys it cannot make in this build, with
// the reason. Together they name every key of the tooltip picture table once.
import { BODY_EXAMPLES } from './bodyExamples.mjs';
import { SKETCH_EXAMPLES } from './sketchExamples.mjs';

export const EXAMPLES = { ...SKETCH_EXAMPLES, ...BODY_EXAMPLES };
export { BODY_EXAMPLES, SKETCH_EXAMPLES };

const SHEET_METAL = 'the modelling service does not rebuild sheet-metal features yet';
const OVERLAY = 'the picture needs the sketch editor’s dimension and constraint labels, which the maker does not draw';

export const NOT_MADE = {
  smFace: SHEET_METAL,
  smFlange: SHEET_METAL,
  smContour: SHEET_METAL,
  smLoft: SHEET_METAL,
  smCut: SHEET_METAL,
  'sk-driven': OVERLAY,
  'sk-fix': OVERLAY,
  'sk-measure': OVERLAY,
};
