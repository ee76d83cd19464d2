// The one list of what a document starts as, and of the working state that returns to rest when
// another document becomes active. New, open and the restore of a parked tab all build on these,
// so a field added to the document or to the working state gets its reset in the same place.
import { nameFromPath } from '../document';
import { DEFAULT_MATERIAL } from '../materials';
import { DEFAULT_SHEET, type DocumentData } from '../types';
import type { DocumentFields, WorkingFields } from './state';

/** The fields of an empty part. */
export function freshDocument(): DocumentFields {
  return {
    docName: 'Part1',
    path: null,
    dirty: false,
    features: [],
    past: [],
    future: [],
    marker: null,
    appearances: {},
    hiddenBodies: [],
    sheet: { ...DEFAULT_SHEET },
    motion: null,
    material: DEFAULT_MATERIAL,
    units: 'mm',
    env: 'model',
    showFlat: false,
    result: null,
    meshes: [],
    baseMeshes: null,
  };
}

/** The working state at rest: no open sketch, command, selection or measurement. */
export function restingWork(): WorkingFields {
  return {
    mode: 'model',
    pickingSketchPlane: false,
    editSketchId: null,
    sketch: null,
    skPast: [],
    skFuture: [],
    sketchTool: 'select',
    sketchSel: [],
    dof: 0,
    solveOk: true,
    sketchPrompt: null,
    pendingTool: null,
    command: null,
    selection: [],
    featureSel: null,
    measure: null,
    showOriginPlanes: false,
    previewing: false,
  };
}

/** The names of the document fields, in the order of `freshDocument`. */
export const DOCUMENT_KEYS = Object.keys(freshDocument()) as readonly (keyof DocumentFields)[];

/** The document fields of a state (what a parked tab keeps). */
export function documentFields(state: DocumentFields): DocumentFields {
  const out: Partial<Record<keyof DocumentFields, unknown>> = {};
  for (const k of DOCUMENT_KEYS) out[k] = state[k];
  return out as DocumentFields;
}

/**
 * The document fields of an opened design file. Absent settings take their defaults; the feature
 * list is taken as it stands. A document that lives in a file is called after that file.
 */
export function documentFromFile(data: DocumentData, path: string | null): DocumentFields {
  return {
    ...freshDocument(),
    docName: path ? nameFromPath(path) : typeof data.name === 'string' ? data.name : 'Part1',
    path,
    features: data.features,
    appearances: data.appearances ?? {},
    hiddenBodies: data.hiddenBodies ?? [],
    sheet: data.sheet ?? { ...DEFAULT_SHEET },
    motion: data.motion ?? null,
    units: data.units === 'in' ? 'in' : 'mm',
    material: data.material ?? DEFAULT_MATERIAL,
  };
}
