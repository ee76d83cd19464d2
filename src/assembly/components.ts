// Operations on the assembly's components and occurrences: inserting a saved part (linked), a new
// component made here, another occurrence of one, deleting, renaming, grounding, hiding and
// suppressing, a component's appearance and material, and the bill of materials. Every change is
// one undo step unless said otherwise, and is solved and recomposed at once.
import { hasKernel, loadText } from '../kernel/api';
import { open } from '../kernel/dialogs';
import { readPartText } from '../model/document';
import { DEFAULT_MATERIAL, density } from '../model/materials';
import { newId, useStore } from '../model/store';
import { drawOverlay, viewShows } from './hooks';
import { fileNameOf } from './file';
import { commitAsm } from './history';
import { partOfFile } from './links';
import { hashText, refresh } from './refresh';
import { setDoc, setSelection, useAsm } from './state';
import { type AsmDoc, type AsmSel, type M4, type Occurrence } from './types';

const IDENTITY: M4 = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];

const toast = (text: string, level?: 'info' | 'error') => useStore.getState().toast(text, level);
const errorText = (e: unknown) => (e instanceof Error ? e.message : String(e));

/** "{name}:{n}" with the smallest n from 1 that no other occurrence of the document uses. */
export function nextOccName(doc: AsmDoc, name: string, except?: string): string {
  const taken = new Set(doc.occurrences.filter((o) => o.id !== except).map((o) => o.name));
  let n = 1;
  while (taken.has(`${name}:${n}`)) n++;
  return `${name}:${n}`;
}

/** Where a new occurrence goes: the origin first, then 30 mm beyond the largest X of what is shown. */
function placeNew(doc: AsmDoc): M4 {
  const bodies = useStore.getState().result?.bodies ?? [];
  if (!doc.occurrences.length || !bodies.length) return [...IDENTITY];
  let x = -Infinity;
  for (const b of bodies) if (typeof b.bbox[3] === 'number') x = Math.max(x, b.bbox[3]);
  if (!Number.isFinite(x)) x = 0;
  const T = [...IDENTITY];
  T[12] = x + 30;
  return T;
}

/** The box round the composed bodies of one occurrence, or null while it has none. */
function composedBox(occ: string): number[] | null {
  const bodies = useStore.getState().result?.bodies.filter((b) => b.key?.startsWith(`${occ}/`)) ?? [];
  const box = [Infinity, Infinity, Infinity, -Infinity, -Infinity, -Infinity];
  for (const b of bodies)
    for (let k = 0; k < 3; k++) {
      const lo = b.bbox[k];
      const hi = b.bbox[k + 3];
      if (typeof lo !== 'number' || typeof hi !== 'number') continue;
      box[k] = Math.min(box[k]!, lo);
      box[k + 3] = Math.max(box[k + 3]!, hi);
    }
  return box.every(Number.isFinite) ? box : null;
}

/**
 * Once a new occurrence is composed, frames the view to take it in when the view does not show it
 * whole (the first of an assembly always); nothing when it is gone by then (an undo).
 */
function bringIntoView(occ: string, always: boolean): void {
  /** the box to look at once composed, null while not yet, undefined when the occurrence is gone */
  const composed = (): number[] | null | undefined =>
    useAsm.getState().doc?.occurrences.some((o) => o.id === occ) ? composedBox(occ) : undefined;
  const frame = (box: number[] | undefined) => {
    if (box && (always || !viewShows(box))) useStore.getState().requestView('fit');
  };
  const now = composed();
  if (now !== null) return frame(now);
  let done = false;
  const stop = useStore.subscribe(() => {
    const box = done ? null : composed();
    if (box === null) return;
    // the frame request changes the store again: this subscription is over before it
    done = true;
    stop();
    frame(box);
  });
}

function addOccurrence(doc: AsmDoc, comp: string, name: string, T: M4): { doc: AsmDoc; occ: Occurrence } {
  const occ: Occurrence = { id: newId('o'), comp, name: nextOccName(doc, name), T };
  if (!doc.occurrences.length) occ.grounded = true;
  return { doc: { ...doc, occurrences: [...doc.occurrences, occ] }, occ };
}

/** Inserts a saved part file as a linked component (asking for it when no path is given). */
export async function insertPart(path?: string): Promise<void> {
  if (!useAsm.getState().doc) return;
  if (!path && !hasKernel()) {
    toast('Inserting parts needs the desktop app', 'error');
    return;
  }
  let file = path;
  if (!file) {
    const chosen = await open({ filters: [{ name: 'Plovex Part', extensions: ['plovex'] }] });
    if (typeof chosen !== 'string') return;
    file = chosen;
  }
  let text: string;
  try {
    text = await loadText(file);
  } catch (e) {
    toast(`Could not read ${file}: ${errorText(e)}`, 'error');
    return;
  }
  const read = readPartText(text);
  if (!read.ok) {
    toast(`Insert failed: ${read.error}`, 'error');
    return;
  }
  const doc = useAsm.getState().doc;
  if (!doc) return;
  let next = doc;
  let comp = doc.components.find((c) => c.source?.path === file);
  if (!comp) {
    comp = {
      id: newId('c'),
      name: fileNameOf(file),
      source: { path: file, hash: hashText(text) },
      part: partOfFile(read.data),
    };
    next = { ...doc, components: [...doc.components, comp] };
  }
  const first = !doc.occurrences.length;
  const added = addOccurrence(next, comp.id, comp.name, placeNew(doc));
  commitAsm(added.doc);
  selectAsm({ kind: 'occ', id: added.occ.id });
  toast(
    first
      ? `Inserted ${added.occ.name} (grounded)`
      : `Inserted ${added.occ.name} · drag it, or join it with a Joint (J)`,
  );
  bringIntoView(added.occ.id, first);
}

/** Adds an empty component made in the assembly, with one occurrence, and opens it for editing. */
export function newComponentDoc(doc: AsmDoc): { doc: AsmDoc; occ: Occurrence } {
  const names = new Set(doc.components.map((c) => c.name));
  let i = 1;
  while (names.has(`Component${i}`)) i++;
  const comp = { id: newId('c'), name: `Component${i}`, part: { features: [] } };
  return addOccurrence({ ...doc, components: [...doc.components, comp] }, comp.id, comp.name, [...IDENTITY]);
}

/** Another occurrence of the same component, beside the source along X. */
export function copyOccurrence(id: string): void {
  const s = useAsm.getState();
  const src = s.doc?.occurrences.find((o) => o.id === id);
  if (!s.doc || !src) return;
  const bodies = s.results[src.comp]?.res?.bodies ?? [];
  let w = -Infinity;
  for (const b of bodies) {
    const [x0, , , x1] = b.bbox;
    if (typeof x0 === 'number' && typeof x1 === 'number') w = Math.max(w, x1 - x0);
  }
  const shift = Number.isFinite(w) ? w + 20 : 30;
  const T = [...src.T];
  T[12] += shift;
  const occ: Occurrence = {
    id: newId('o'),
    comp: src.comp,
    name: nextOccName(s.doc, s.doc.components.find((c) => c.id === src.comp)?.name ?? src.name.replace(/:\d+$/, '')),
    T,
  };
  commitAsm({ ...s.doc, occurrences: [...s.doc.occurrences, occ] });
  selectAsm({ kind: 'occ', id: occ.id });
  bringIntoView(occ.id, false);
}

/** Deletes the selected occurrences and joints, their joints and the components left unused. */
export function deleteSelection(): void {
  const s = useAsm.getState();
  if (!s.doc || !s.sel.length) return;
  const occs = new Set(s.sel.filter((x) => x.kind === 'occ').map((x) => x.id));
  const joints = new Set(s.sel.filter((x) => x.kind === 'joint').map((x) => x.id));
  const occurrences = s.doc.occurrences.filter((o) => !occs.has(o.id));
  const used = new Set(occurrences.map((o) => o.comp));
  const next: AsmDoc = {
    components: s.doc.components.filter((c) => used.has(c.id)),
    occurrences,
    joints: s.doc.joints.filter((j) => !joints.has(j.id) && !occs.has(j.a.occ) && !occs.has(j.b.occ)),
  };
  const n =
    s.doc.occurrences.filter((o) => occs.has(o.id)).length + s.doc.joints.filter((j) => joints.has(j.id)).length;
  setSelection([]);
  commitAsm(next);
  toast(`Deleted ${n} ${n === 1 ? 'item' : 'items'}  ·  Ctrl+Z brings ${n === 1 ? 'it' : 'them'} back`);
}

/**
 * Renames an occurrence's component (without a trailing ":{n}") and every occurrence of it, each
 * keeping its own number unless another occurrence already bears that name.
 */
export function renameOcc(id: string, name: string): void {
  const s = useAsm.getState();
  const occ = s.doc?.occurrences.find((o) => o.id === id);
  const wanted = name.trim();
  if (!s.doc || !occ || !wanted || wanted === occ.name) return;
  const base = wanted.replace(/:\d+$/, '').trim();
  if (!base) return;
  let doc: AsmDoc = {
    ...s.doc,
    components: s.doc.components.map((c) => (c.id === occ.comp ? { ...c, name: base } : c)),
  };
  const mine = new Set(doc.occurrences.filter((o) => o.comp === occ.comp).map((o) => o.id));
  // the others' names are taken; ours are given in order, each its own number when free
  const taken = new Set(doc.occurrences.filter((o) => !mine.has(o.id)).map((o) => o.name));
  const occurrences = doc.occurrences.map((o) => {
    if (!mine.has(o.id)) return o;
    const own = o.name.slice(o.name.lastIndexOf(':') + 1);
    let next = /^\d+$/.test(own) ? `${base}:${own}` : '';
    if (!next || taken.has(next)) {
      let n = 1;
      while (taken.has(`${base}:${n}`)) n++;
      next = `${base}:${n}`;
    }
    taken.add(next);
    return { ...o, name: next };
  });
  doc = { ...doc, occurrences };
  commitAsm(doc);
}

export function renameJoint(id: string, name: string): void {
  const s = useAsm.getState();
  const wanted = name.trim();
  if (!s.doc || !wanted) return;
  commitAsm({ ...s.doc, joints: s.doc.joints.map((j) => (j.id === id ? { ...j, name: wanted } : j)) });
}

/** One appearance for every body of a component's rebuilt part. */
export function setComponentAppearance(compId: string, appearanceId: string): void {
  const s = useAsm.getState();
  const res = s.results[compId]?.res;
  if (!s.doc || !res) return;
  commitAsm({
    ...s.doc,
    components: s.doc.components.map((c) => {
      if (c.id !== compId) return c;
      const looks = { ...(c.part.appearances ?? {}) };
      res.bodies.forEach((b, i) => (looks[b.key ?? String(i)] = appearanceId));
      return { ...c, part: { ...c.part, appearances: looks } };
    }),
  });
}

/** A component's material; a linked part takes its material from its file. */
export function setComponentMaterial(compId: string, material: string): void {
  const s = useAsm.getState();
  const comp = s.doc?.components.find((c) => c.id === compId);
  if (!s.doc || !comp || comp.source || (comp.part.material ?? DEFAULT_MATERIAL) === material) return;
  commitAsm({
    ...s.doc,
    components: s.doc.components.map((c) => (c.id === compId ? { ...c, part: { ...c.part, material } } : c)),
  });
}

export function setGrounded(id: string, on: boolean): void {
  const s = useAsm.getState();
  if (!s.doc) return;
  commitAsm({
    ...s.doc,
    occurrences: s.doc.occurrences.map((o) => {
      if (o.id !== id) return o;
      const { grounded: _g, ...rest } = o;
      return on ? { ...rest, grounded: true } : rest;
    }),
  });
  toast(on ? 'Grounded: it stays where it is' : 'Unground: it can be moved');
}

/** Shows or hides an occurrence: no undo step, but a change to the document. */
export function toggleHidden(id: string): void {
  const s = useAsm.getState();
  if (!s.doc) return;
  setDoc({ ...s.doc, occurrences: s.doc.occurrences.map((o) => (o.id === id ? { ...o, hidden: !o.hidden } : o)) });
  useStore.getState().markUnsaved();
  refresh();
}

export function toggleSuppressJoint(id: string): void {
  const s = useAsm.getState();
  if (!s.doc) return;
  commitAsm({ ...s.doc, joints: s.doc.joints.map((j) => (j.id === id ? { ...j, suppressed: !j.suppressed } : j)) });
}

/** Selects an item (additive: toggles it), or clears the selection with null. */
export function selectAsm(item: AsmSel | null, additive = false): void {
  const sel = useAsm.getState().sel;
  if (!item) setSelection([]);
  else if (!additive) setSelection([item]);
  else {
    const has = sel.some((x) => x.kind === item.kind && x.id === item.id);
    setSelection(has ? sel.filter((x) => !(x.kind === item.kind && x.id === item.id)) : [...sel, item]);
  }
  drawOverlay();
}

export interface BomRow {
  id: string;
  name: string;
  qty: number;
  linked: string | null;
  volume: number;
  bodies: number;
  material: string;
  mass: number;
}

/** The bill of materials: one row per used component, in document order. */
export function bom(): BomRow[] {
  const s = useAsm.getState();
  if (!s.doc) return [];
  return s.doc.components
    .map((c) => {
      const res = s.results[c.id]?.res;
      const volume = (res?.bodies ?? []).reduce(
        (sum, b) => sum + (!b.surface && typeof b.volume === 'number' && Number.isFinite(b.volume) ? b.volume : 0),
        0,
      );
      const material = c.part.material ?? DEFAULT_MATERIAL;
      return {
        id: c.id,
        name: c.name,
        qty: s.doc!.occurrences.filter((o) => o.comp === c.id).length,
        linked: c.source?.path ?? null,
        volume,
        bodies: res?.bodies.length ?? 0,
        material,
        mass: (volume / 1000) * density(material),
      };
    })
    .filter((r) => r.qty > 0);
}

/** A mass as text: pounds in an inch document, else grams below a kilogram and kilograms above. */
export function fmtMass(g: number, units: string = useStore.getState().units): string {
  if (units === 'in') return `${(g / 453.59237).toFixed(3)} lb`;
  return g >= 1000 ? `${(g / 1000).toFixed(3)} kg` : `${g.toFixed(1)} g`;
}
