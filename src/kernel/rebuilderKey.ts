// The keys the rebuild client tells one wanted state from another by: the JSON text of a feature
// list without what the kernel never sees. Every `hidden` flag is left out, so showing or hiding
// costs no rebuild; the part's key also leaves out every object under `sketch` (the editable
// sketch data, which the sketcher changes on every drag, whereas a sketch id is a string).
// The key is computed on every edit, so the common case is written for speed: only the records'
// own properties are dropped before the one fast JSON pass, and only a text that still shows one
// of the names deeper down takes the slower walk over every value.
import type { Feature } from '../model/types';

const dropsHiddenAndSketch = (key: string, value: unknown): unknown =>
  key === 'hidden' || (key === 'sketch' && value !== null && typeof value === 'object') ? undefined : value;

const dropsHidden = (key: string, value: unknown): unknown => (key === 'hidden' ? undefined : value);

type Strip = (record: Record<string, unknown>) => Record<string, unknown>;

function keyText(
  list: readonly Feature[],
  strip: Strip,
  replacer: (key: string, value: unknown) => unknown,
  deeper: RegExp,
): string {
  const text = JSON.stringify(list.map((f) => strip(f as unknown as Record<string, unknown>)));
  return deeper.test(text) ? JSON.stringify(list, replacer) : text;
}

const hasEditableSketch = (r: Record<string, unknown>) => r.sketch !== null && typeof r.sketch === 'object';

const stripHiddenAndSketch: Strip = (r) => {
  if (!('hidden' in r) && !hasEditableSketch(r)) return r;
  const out: Record<string, unknown> = {};
  for (const k in r) if (k !== 'hidden' && !(k === 'sketch' && hasEditableSketch(r))) out[k] = r[k];
  return out;
};

const stripHidden: Strip = (r) => {
  if (!('hidden' in r)) return r;
  const { hidden: _shown, ...rest } = r;
  return rest;
};

// A key name can only stand in the text as `"name":`; inside a string its quotes are escaped.
const NESTED_HIDDEN_OR_SKETCH = /"hidden":|"sketch":[{[]/;
const NESTED_HIDDEN = /"hidden":/;

/** The key of a part rebuild: the list without `hidden` flags and editable sketch data. */
export function requestKey(list: readonly Feature[]): string {
  return keyText(list, stripHiddenAndSketch, dropsHiddenAndSketch, NESTED_HIDDEN_OR_SKETCH);
}

/** The key of a base rebuild: the list without `hidden` flags. */
export function baseRequestKey(list: readonly Feature[]): string {
  return keyText(list, stripHidden, dropsHidden, NESTED_HIDDEN);
}
