// Every tooltip picture the picture maker makes, by tooltip key: the sketch tools' example sketches
// and the solid tools' example documents.
import { SKETCH_EXAMPLES } from './sketchExamples.mjs';

export const EXAMPLES = { ...SKETCH_EXAMPLES };
