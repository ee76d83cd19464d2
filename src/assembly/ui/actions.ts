// What the assembly's buttons and menus do beyond one store operation: grounding the selection in
// one step, showing every hidden component, the bill of materials opened and closed, the joint the
// Animate button picks, opening an occurrence (its part file, or the component in place) and the
// ways out to the drawing and the render environments.
import { useStore } from '../../model/store';
import {
  animateJoint,
  cancelTool,
  commitAsm,
  editInPlace,
  okTool,
  toggleHidden,
  useAsm,
  type AsmState,
} from '../store';
import { showBom } from '../state';
import { dofCount } from '../joints';
import type { AsmDoc, Occurrence } from '../types';

/** The selected occurrences, in selection order. */
export function selectedOccs(s: Pick<AsmState, 'doc' | 'sel'>): Occurrence[] {
  if (!s.doc) return [];
  const byId = new Map(s.doc.occurrences.map((o) => [o.id, o]));
  return s.sel.flatMap((x) => (x.kind === 'occ' && byId.has(x.id) ? [byId.get(x.id)!] : []));
}

/** Whether the Ground button reads "Unground": every selected occurrence is grounded. */
export function allGrounded(s: Pick<AsmState, 'doc' | 'sel'>): boolean {
  const occs = selectedOccs(s);
  return occs.length > 0 && occs.every((o) => o.grounded);
}

/** Ground or Unground: every selected occurrence to the opposite of the button's reading, one undo step. */
export function groundSelection(): void {
  const s = useAsm.getState();
  const ids = new Set(selectedOccs(s).map((o) => o.id));
  if (!s.doc || !ids.size) return;
  const on = !allGrounded(s);
  const next: AsmDoc = {
    ...s.doc,
    occurrences: s.doc.occurrences.map((o) => {
      if (!ids.has(o.id)) return o;
      const { grounded: _g, ...rest } = o;
      return on ? { ...rest, grounded: true } : rest;
    }),
  };
  commitAsm(next);
  const n = ids.size;
  const what = n === 1 ? 'it stays where it is' : `${n} components stay where they are`;
  useStore.getState().toast(on ? `Grounded: ${what}` : `Unground: ${n === 1 ? 'it' : 'they'} can be moved`);
}

/** Shows every hidden occurrence. */
export function showAll(): void {
  const doc = useAsm.getState().doc;
  for (const o of doc?.occurrences ?? []) if (o.hidden) toggleHidden(o.id);
}

/** Opens the bill of materials, or closes it when it is open. */
export function toggleBom(): void {
  if (useAsm.getState().tool?.kind === 'bom') {
    okTool();
    return;
  }
  cancelTool();
  showBom();
}

/**
 * The joint the Animate button animates: the first selected joint, else the first unsuppressed
 * joint that can move; null for the running joint command's draft.
 */
export function jointToAnimate(s: Pick<AsmState, 'doc' | 'sel'>): string | null {
  const joints = s.doc?.joints ?? [];
  const picked = s.sel.find((x) => x.kind === 'joint' && joints.some((j) => j.id === x.id));
  if (picked) return picked.id;
  return joints.find((j) => !j.suppressed && dofCount(j) > 0)?.id ?? null;
}

export function animateDefault(): void {
  animateJoint(jointToAnimate(useAsm.getState()), 4);
}

function componentOf(occId: string) {
  const s = useAsm.getState();
  const occ = s.doc?.occurrences.find((o) => o.id === occId);
  return occ && s.doc?.components.find((c) => c.id === occ.comp);
}

/** Opens the part file of a linked occurrence in a tab. */
export function openPartOf(occId: string): void {
  const path = componentOf(occId)?.source?.path;
  if (path) void useStore.getState().openFileAt(path);
}

/** Double-click on an occurrence: a linked part opens its file in a tab, another is edited in place. */
export function openOccurrence(occId: string): void {
  const comp = componentOf(occId);
  if (!comp) return;
  if (comp.source) void useStore.getState().openFileAt(comp.source.path);
  else editInPlace(occId);
}

/** Drawing: the running command ends first. */
export function toDrawing(): void {
  cancelTool();
  useStore.getState().setEnv('drawing');
}

export function toRender(): void {
  useStore.getState().setEnv('render');
}
