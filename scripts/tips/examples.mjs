// Every tooltip picture the picture maker makes, by tooltip key: the sketch tools' example sketches
// and the solid tools' example documents; and the picture keys it cannot make in this build, with
// the reason (none now). Together they name every key of the tooltip picture table once.
import { BODY_EXAMPLES } from './bodyExamples.mjs';
import { EDITOR_EXAMPLES } from './editorExamples.mjs';
import { SKETCH_EXAMPLES } from './sketchExamples.mjs';

export const EXAMPLES = { ...SKETCH_EXAMPLES, ...EDITOR_EXAMPLES, ...BODY_EXAMPLES };
export { BODY_EXAMPLES, EDITOR_EXAMPLES, SKETCH_EXAMPLES };

export const NOT_MADE = {};
