// The keys the rebuild client tells one wanted state from another by: the JSON text of a feature
// list without what the kernel never sees. Every `hidden` flag is left out, so showing or hiding
// costs no rebuild, and so is each feature's own `name`, so renaming (or undoing a rename) costs
// none either; the part's key also leaves out every object under `sketch` (the editable sketch
// data, which the sketcher changes on every drag, whereas a sketch id is a string).
// The key is computed on every edit, so the common case is written for speed: the names stand on
// the records themselves, which are copied without them before the one fast JSON pass. Only a
// list that holds one of the names deeper down takes the engine's much slower walk with a
// replacer. (Searching the written text for them instead would cost more than the writing: the
// engine's long JSON text must first be copied into one piece.)
import type { Feature } from '../model/types';

type Rec = Record<string, unknown>;

const isObject = (v: unknown): v is object => typeof v === 'object' && v !== null;

/** Whether a value left in the key holds a property it must drop, at any depth. */
function holdsDropped(value: object, dropSketch: boolean): boolean {
  if (Array.isArray(value)) {
    for (const v of value) if (isObject(v) && holdsDropped(v, dropSketch)) return true;
    return false;
  }
  for (const k in value) {
    if (k === 'hidden') return true;
    const v = (value as Rec)[k];
    if (isObject(v) && ((dropSketch && k === 'sketch') || holdsDropped(v, dropSketch))) return true;
  }
  return false;
}

/** The record's own properties that stay in the key; the record itself when none is dropped. */
function kept(r: Rec, dropSketch: boolean): Rec {
  const dropsSketch = dropSketch && isObject(r.sketch);
  if (!('hidden' in r) && !('name' in r) && !dropsSketch) return r;
  const out: Rec = {};
  for (const k in r) if (k !== 'hidden' && k !== 'name' && !(dropsSketch && k === 'sketch')) out[k] = r[k];
  return out;
}

function keyText(list: readonly Feature[], dropSketch: boolean): string {
  const records = list.map((f) => kept(f as unknown as Rec, dropSketch));
  const deeper = records.some((r) => {
    for (const k in r) {
      const v = r[k];
      if (isObject(v) && holdsDropped(v, dropSketch)) return true;
    }
    return false;
  });
  if (!deeper) return JSON.stringify(records);
  return JSON.stringify(records, (k, v: unknown) =>
    k === 'hidden' || (dropSketch && k === 'sketch' && isObject(v)) ? undefined : v,
  );
}

/** The key of a part rebuild: the list without `hidden` flags, names and editable sketch data. */
export function requestKey(list: readonly Feature[]): string {
  return keyText(list, true);
}

/** The key of a base rebuild: the list without `hidden` flags and names. */
export function baseRequestKey(list: readonly Feature[]): string {
  return keyText(list, false);
}
