// The named reads of the design store: the frame, the browser tree, the timeline and the status
// bar read the store through these (`useStore(selectFeatures)`), so what a component depends on
// is written once. A selector answers the same value for the same state: derived lists are kept
// per input, since zustand re-renders on every new identity.
import type { BodyInfo, FeatureStatus, RebuildResult } from '../report';
import type { LenUnit } from '../types';
import { useStore } from './index';
import type { StoreState } from './state';
import { activeFeatures } from './timeline';

type S = StoreState;

// the document
export const selectFeatures = (s: S) => s.features;
export const selectActiveFeatures = (s: S) => activeFeatures(s);
export const selectMarker = (s: S) => s.marker;
export const selectDocName = (s: S) => s.docName;
export const selectDirty = (s: S) => s.dirty;
export const selectPath = (s: S) => s.path;
export const selectUnits = (s: S): LenUnit => (s.units === 'in' ? 'in' : 'mm');
export const selectMaterial = (s: S) => s.material;
export const selectEnv = (s: S) => s.env;
export const selectHiddenBodies = (s: S) => s.hiddenBodies;
export const selectAppearances = (s: S) => s.appearances;
export const selectSheet = (s: S) => s.sheet;

// the rebuild result
const NO_BODIES: BodyInfo[] = [];
export const selectResult = (s: S) => s.result;
export const selectBodies = (s: S) => s.result?.bodies ?? NO_BODIES;
export const selectMeshes = (s: S) => s.meshes;
export const selectRebuilding = (s: S) => s.rebuilding;

const statusIndex = new WeakMap<RebuildResult, Map<string, FeatureStatus>>();
function statusesOf(result: RebuildResult): Map<string, FeatureStatus> {
  let index = statusIndex.get(result);
  if (!index) {
    index = new Map(result.features.map((f) => [f.id, f]));
    statusIndex.set(result, index);
  }
  return index;
}

/** The last rebuild's status of one feature, or null when the result has none for it. */
export const selectStatusOf =
  (id: string) =>
  (s: S): FeatureStatus | null =>
    s.result ? (statusesOf(s.result).get(id) ?? null) : null;

// the session
export const selectMode = (s: S) => s.mode;
export const selectCommand = (s: S) => s.command;
export const selectSelection = (s: S) => s.selection;
export const selectFeatureSel = (s: S) => s.featureSel;
export const selectMessage = (s: S) => s.message;
export const selectMeasure = (s: S) => s.measure;
export const selectShowOriginPlanes = (s: S) => s.showOriginPlanes;
export const selectViewRequest = (s: S) => s.viewRequest;
/** A command runs or a 2D sketch is open: the marker stays where it is. */
export const selectBusy = (s: S) => s.command !== null || s.mode === 'sketch';
/** The feature open in the sketcher or edited by the running command, if any. */
export const selectEditedFeatureId = (s: S) => s.editSketchId ?? s.command?.editId ?? null;

// the settings
export const selectOptions = (s: S) => s.options;
export const selectView = (s: S) => s.view;
export const selectRender = (s: S) => s.render;
export const selectDialog = (s: S) => s.dialog;
export const selectPanel = (s: S) => s.panel;
export const selectRendererInfo = (s: S) => s.rendererInfo;

/** The document unit for components; re-renders when it changes. */
export function useUnits(): LenUnit {
  return useStore(selectUnits);
}
