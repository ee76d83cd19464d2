// Starting a sketch from the model: on the selected plane or planar face at once, else by asking
// for one (the origin planes shown, a prompt in the status bar), and the sketch tool and sketch
// selection once a sketch is open. Opening and solving the sketch is the sketcher's.
import { KEEP_SEL } from '../session';
import type { Attach, V3 } from '../types';
import { planeFromFace } from '../planes';
import { sketchHooks } from './sketchHooks';
import type { Slice } from './slice';
import type { SketchPlaneActions } from './state';

export const SKETCH_PLANE_PROMPT = 'Select a plane or a planar face to sketch on';

export const sketchPlaneSlice: Slice<SketchPlaneActions> = (set, get) => ({
  beginSketchPlanePick(tool) {
    if (get().mode === 'sketch') sketchHooks().finish?.();
    // sketches belong to the part; the sheet-metal environment keeps its own tab
    if (get().env !== 'model' && get().env !== 'sheet') set({ env: 'model', showFlat: false });
    // what was selected before the running command ends (which clears the selection)
    const selection = get().selection;
    get().cancelCommand();
    set({ pendingTool: tool ?? null, measure: null });
    const plane = selection.find((s) => s.kind === 'plane' && s.plane);
    const start = sketchHooks().start;
    if (plane && start) {
      start(structuredClone(plane.plane!), plane.work ? { onPlane: plane.work } : {});
      return;
    }
    const face = selection.find((s) => s.kind === 'face' && s.normal && s.point);
    if (face && start) {
      const attach: Attach = { point: [...face.point!] as V3, normal: [...face.normal!] as V3 };
      start(planeFromFace(face.point!, face.normal!), { attach });
      return;
    }
    set({ pickingSketchPlane: true, showOriginPlanes: true, selection: [] });
    get().toast(SKETCH_PLANE_PROMPT);
  },

  toggleOriginPlanes() {
    set({ showOriginPlanes: !get().showOriginPlanes });
  },

  stopPlanePick() {
    set({ pickingSketchPlane: false });
  },

  setSketchTool(tool) {
    if (get().mode !== 'sketch') {
      get().beginSketchPlanePick(tool);
      return;
    }
    set(KEEP_SEL.includes(tool) ? { sketchTool: tool } : { sketchTool: tool, sketchSel: [] });
  },

  setSketchSel(ids) {
    set({ sketchSel: ids });
  },
});
