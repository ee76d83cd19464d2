// Edit in place: one component's part goes into the design store, where the normal part tools
// edit it and the part rebuilds as any part; Return to Assembly writes it back into the component.
// A change made meanwhile is one undo step of the assembly.
import { DEFAULT_MATERIAL } from '../model/materials';
import { useStore } from '../model/store';
import { newComponentDoc } from './components';
import { fileNameOf } from './file';
import { cancelAsmTool, commitAsm } from './history';
import { drawOverlay, moveCameraBy } from './hooks';
import { invert } from './mat4';
import { followOrigins, partKey, refresh } from './refresh';
import { enterEdit, leaveEdit, setDoc, useAsm } from './state';
import type { PartData } from './types';
import { writtenBack } from './writeBack';

/** Opens the component of an occurrence for editing in the design store. */
export function editInPlace(occId: string): void {
  const s = useAsm.getState();
  const occ = s.doc?.occurrences.find((o) => o.id === occId);
  const comp = occ && s.doc?.components.find((c) => c.id === occ.comp);
  if (!s.doc || !occ || !comp) return;
  if (comp.source) {
    useStore
      .getState()
      .toast(
        `${comp.name} is linked to ${fileNameOf(comp.source.path)}.plovex: open that file to change it (or Break Link to edit it here)`,
        'error',
      );
    return;
  }
  if (s.editing === occId) return;
  if (s.editing) exitEdit();
  cancelAsmTool();
  const res = useAsm.getState().results[comp.id]?.res ?? null;
  enterEdit(occId);
  const ds = useStore.getState();
  const p = comp.part;
  ds.openPartInPlace(
    {
      features: p.features,
      appearances: p.appearances ?? {},
      hiddenBodies: p.hiddenBodies ?? [],
      marker: p.marker ?? null,
      material: p.material ?? DEFAULT_MATERIAL,
      ...(p.sheet ? { sheet: p.sheet } : {}),
    },
    res,
  );
  moveCameraBy(invert(occ.T));
  drawOverlay();
  ds.toast(`Editing ${comp.name} in place  ·  Return to Assembly when done`);
}

const looksOf = (p: PartData) => JSON.stringify(p.appearances ?? {});

/** Whether leaving the edit changed anything the part file would hold. */
function partChanged(a: PartData, b: PartData): boolean {
  return (
    JSON.stringify(a.features) !== JSON.stringify(b.features) ||
    looksOf(a) !== looksOf(b) ||
    JSON.stringify(a.hiddenBodies ?? []) !== JSON.stringify(b.hiddenBodies ?? []) ||
    (a.sheet !== undefined && b.sheet !== undefined && JSON.stringify(a.sheet) !== JSON.stringify(b.sheet)) ||
    (a.marker ?? null) !== (b.marker ?? null) ||
    (a.material ?? DEFAULT_MATERIAL) !== (b.material ?? DEFAULT_MATERIAL)
  );
}

/** Return to Assembly: the edited part goes back into its component. */
export function exitEdit(): void {
  const s = useAsm.getState();
  if (!s.doc || !s.editing) return;
  const ds = useStore.getState();
  if (ds.mode === 'sketch') ds.finishSketch();
  if (useStore.getState().command) useStore.getState().cancelCommand();
  const before = s.doc;
  const occ = before.occurrences.find((o) => o.id === s.editing);
  const next = writtenBack();
  if (!occ || !next) {
    leaveEdit();
    return;
  }
  const oldComp = before.components.find((c) => c.id === occ.comp)!;
  const newComp = next.components.find((c) => c.id === occ.comp)!;
  const now = useStore.getState();
  const old = useAsm.getState().results[occ.comp];
  const result =
    !now.rebuilding && now.result ? { key: partKey(newComp), res: now.result } : { key: '', res: old?.res ?? null };
  leaveEdit({ compId: occ.comp, entry: result });
  now.closePartInPlace();
  if (partChanged(oldComp.part, newComp.part)) commitAsm(next, before);
  else setDoc(next);
  followOrigins(occ.comp);
  moveCameraBy(occ.T);
  refresh();
}

/** New Component: an empty part made in the assembly, opened for editing at once. */
export function newComponent(): void {
  if (useAsm.getState().editing) exitEdit();
  const doc = useAsm.getState().doc;
  if (!doc) return;
  const added = newComponentDoc(doc);
  commitAsm(added.doc);
  editInPlace(added.occ.id);
}
