// The rebuild slice: the rebuild client writes each answer here. The result and its meshes are
// document fields (a parked tab keeps them); whether a rebuild is in flight is not.
import type { Slice } from './slice';
import type { ResultActions } from './state';

export const resultSlice: Slice<ResultActions> = (set) => ({
  setResult(result, preview) {
    set({ result, meshes: result?.meshes ?? [], previewing: preview });
  },

  setRebuilding(flag) {
    set({ rebuilding: flag });
  },

  clearResult() {
    set({ result: null, meshes: [] });
  },

  setBaseMeshes(baseMeshes) {
    set({ baseMeshes });
  },
});
