// The design store as the view of a document another environment holds (the assembly): its
// composed scene shown as the result, one of its parts opened here to be edited in place and given
// back, and its own document taking the store over with nothing of a part in it.
import type { Slice } from './slice';
import type { HostedActions } from './state';

export const hostedSlice: Slice<HostedActions> = (set, get) => ({
  showComposed(result, appearances) {
    const s = get();
    set({
      result,
      meshes: result.meshes,
      ...(appearances ? { appearances } : {}),
      ...(s.hiddenBodies.length ? { hiddenBodies: [] } : {}),
      ...(s.baseMeshes ? { baseMeshes: null } : {}),
    });
  },

  holdDocument(units) {
    set({ units, dirty: false, marker: null, result: null, meshes: [] });
  },

  openPartInPlace(part, result) {
    set({
      ...part,
      past: [],
      future: [],
      selection: [],
      featureSel: null,
      command: null,
      measure: null,
      mode: 'model',
      env: get().env === 'render' ? 'model' : get().env,
      result,
      meshes: result?.meshes ?? [],
    });
  },

  closePartInPlace() {
    set({
      features: [],
      past: [],
      future: [],
      marker: null,
      selection: [],
      featureSel: null,
      command: null,
      measure: null,
      mode: 'model',
    });
  },
});
