// Moving a whole document in and out of the stores. The active document lives in the stores; a
// parked one is a snapshot in its tab. Parking and restoring hand over references and copy
// nothing, so a tab switch costs the same for a large part as for an empty one.
import { parkDocument, restoreDocument, useStore, type DocumentFields } from '../../model/store';
import type { DocumentData } from '../../model/types';
import { documentParts } from './parts';

/** A parked document: the design store's document fields and the other stores' shares by name. */
export interface Snapshot {
  store: DocumentFields;
  parts: Readonly<Record<string, unknown>>;
}

/**
 * Takes the active document out of the stores. What is open on it is finished (an open sketch, an
 * edited form) and what runs on it is dropped with the working state when the next document
 * comes in (a command, a plane pick).
 */
export function parkActive(): Snapshot {
  const parts: Record<string, unknown> = {};
  for (const p of documentParts(true)) parts[p.name] = p.park();
  const store = parkDocument();
  for (const p of documentParts(false)) parts[p.name] = p.park();
  return { store, parts };
}

/** Makes a parked document the active one. */
export function restoreSnapshot(snap: Snapshot): void {
  for (const p of documentParts(true)) p.restore(snap.parts[p.name] ?? null);
  restoreDocument(snap.store);
  for (const p of documentParts(false)) p.restore(snap.parts[p.name] ?? null);
}

/** Makes an empty part called `name` the active document. */
export function startFresh(name: string): void {
  for (const p of documentParts(true)) p.restore(null);
  useStore.getState().newDocument();
  useStore.getState().nameDocument(null, name);
  for (const p of documentParts(false)) p.restore(null);
}

/** Why a design file just read cannot be opened, as the message to show; null when it can. */
export function fileRefusal(data: DocumentData): string | null {
  for (const p of [...documentParts(true), ...documentParts(false)]) {
    const why = p.refuses?.(data);
    if (why) return why;
  }
  return null;
}

/** Makes a design file just read the active document; false when the store or a part refused it. */
export function loadActive(data: DocumentData, path: string): boolean {
  const refusal = fileRefusal(data);
  if (refusal) {
    useStore.getState().toast(refusal, 'error');
    return false;
  }
  for (const p of documentParts(true)) p.restore(p.fromFile?.(data) ?? null);
  if (!useStore.getState().loadDocument(data, path)) return false;
  for (const p of documentParts(false)) p.restore(p.fromFile?.(data) ?? null);
  return true;
}

/** The design file of the active document as saved: the part with the other stores' fields. */
export function activeFileData(): DocumentData {
  const data: DocumentData = { ...useStore.getState().documentData(), drawings: [], meshes: [] };
  for (const p of [...documentParts(true), ...documentParts(false)]) Object.assign(data, p.toFile?.());
  return data;
}

/**
 * True when the active document may take a file being opened: nothing in it, no unsaved change,
 * no path, and no store holds a document of its own (an assembly).
 */
export function activeUntouched(): boolean {
  const s = useStore.getState();
  if (s.features.length > 0 || s.dirty || s.path !== null) return false;
  return ![...documentParts(true), ...documentParts(false)].some((p) => p.holdsDocument?.());
}
