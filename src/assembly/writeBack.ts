// The component edited in place, written back: the design store holds its part while it is
// edited, so saving, leaving the edit and the bill of materials read the part from there.
import { useStore } from '../model/store';
import { useAsm } from './state';
import type { AsmDoc, PartData } from './types';

/** The design store's part, in the form a component carries, keeping what the store does not hold. */
function partFromDesign(old: PartData): PartData {
  const s = useStore.getState();
  const part: PartData = { features: s.features, appearances: s.appearances };
  if (s.hiddenBodies.length) part.hiddenBodies = s.hiddenBodies;
  part.sheet = s.sheet;
  if (s.marker !== null) part.marker = s.marker;
  part.material = s.material;
  if (old.meshes?.length) part.meshes = old.meshes;
  return part;
}

/** The document with the component edited in place replaced by the design store's part. */
export function writtenBack(): AsmDoc | null {
  const { doc, editing } = useAsm.getState();
  if (!doc || !editing) return doc;
  const occ = doc.occurrences.find((o) => o.id === editing);
  if (!occ) return doc;
  return {
    ...doc,
    components: doc.components.map((c) => (c.id === occ.comp ? { ...c, part: partFromDesign(c.part) } : c)),
  };
}
