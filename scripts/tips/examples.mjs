// Every tooltip picture the picture maker makes, by tooltip key: the sketch tools' example sketches
// and the solid tools' example documents.
import { BODY_EXAMPLES } from './bodyExamples.mjs';
import { SKETCH_EXAMPLES } from './sketchExamples.mjs';

export const EXAMPLES = { ...SKETCH_EXAMPLES, ...BODY_EXAMPLES };
export { BODY_EXAMPLES, SKETCH_EXAMPLES };
