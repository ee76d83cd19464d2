// The sketch slice: the open sketch's working copy and its own undo history, held for the
// sketcher, which alone solves sketches and gives the rest of the working state its meaning.
import { SKETCH_HISTORY_LIMIT, record, stepBack, stepForward } from './history';
import { sketchHooks } from './sketchHooks';
import type { Slice } from './slice';
import type { SketchActions, StoreState } from './state';

/** The working fields of an open sketch, reset. */
const openFields = (id: string, sketch: StoreState['sketch'], tool: StoreState['sketchTool']): Partial<StoreState> => ({
  mode: 'sketch',
  editSketchId: id,
  sketch,
  skPast: [],
  skFuture: [],
  sketchTool: tool,
  sketchSel: [],
  dof: 0,
  solveOk: true,
  sketchPrompt: null,
  pendingTool: null,
  pickingSketchPlane: false,
  showOriginPlanes: false,
  selection: [],
});

/** The working fields with no sketch open. */
const leaveFields = (): Partial<StoreState> => ({
  mode: 'model',
  editSketchId: null,
  sketch: null,
  skPast: [],
  skFuture: [],
  sketchTool: 'select',
  sketchSel: [],
  sketchPrompt: null,
  pendingTool: null,
});

export const sketchSlice: Slice<SketchActions> = (set, get) => ({
  storeSketch(sketch, dof, solveOk, recordStep = true) {
    const s = get();
    if (recordStep && s.sketch && sketch !== s.sketch) {
      const h = record({ past: s.skPast, future: s.skFuture }, s.sketch, SKETCH_HISTORY_LIMIT);
      set({ sketch, dof, solveOk, skPast: h.past, skFuture: h.future });
    } else {
      set({ sketch, dof, solveOk });
    }
  },

  stepSketch(back) {
    const s = get();
    if (!s.sketch) return null;
    const step = (back ? stepBack : stepForward)({ past: s.skPast, future: s.skFuture }, s.sketch);
    if (!step) return null;
    set({ sketch: step.present, skPast: step.history.past, skFuture: step.history.future, sketchSel: [] });
    return step.present;
  },

  openSketchEdit(id, sketch, tool, also = {}) {
    set({ ...openFields(id, sketch, tool), ...also });
  },

  leaveSketchEdit() {
    set(leaveFields());
  },

  setSketchPrompt(sketchPrompt) {
    set({ sketchPrompt });
  },

  dropSketchTool() {
    set({ sketchTool: 'select' });
  },

  finishSketch() {
    const finish = sketchHooks().finish;
    if (finish) finish();
    else if (get().mode === 'sketch')
      set({ mode: 'model', editSketchId: null, sketch: null, skPast: [], skFuture: [] });
  },

  cancelSketch() {
    const cancel = sketchHooks().cancel;
    if (cancel) cancel();
    else if (get().mode === 'sketch')
      set({ mode: 'model', editSketchId: null, sketch: null, skPast: [], skFuture: [] });
  },

  editSketch(id) {
    sketchHooks().edit?.(id);
  },

  sketchOp(name) {
    if (get().mode === 'sketch') sketchHooks().op?.(name);
  },
});
