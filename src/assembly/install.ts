// What the workbench installs for assemblies at start-up: the assembly's share of a document tab
// (parked and restored with it, a document of its own, started empty by "Assembly Design"), the
// rebuild gate that pauses the part's rebuild while the assembly's top level is shown, the
// assembly's undo history at its top level (registered with the assembly's environment), the
// appearance follow-up from the view to the parts, and the check of linked part files whenever the
// window gains the focus.
import { setRebuildGate } from '../kernel/rebuilder';
import type { DocumentPart } from '../model/documentPart';
import { useStore, type UndoTarget } from '../model/store';
import { commitAsm, redoAsm, undoAsm } from './history';
import { checkSources } from './links';
import { isComposing } from './refresh';
import { useAsm } from './state';
import { asmTop, initAssembly, isAsm, restoreAsm, snapAsm, type AsmSnap } from './tabs';

export const assemblyDocumentPart: DocumentPart = {
  name: 'asm',
  first: true,
  park: snapAsm,
  restore: (share) => restoreAsm((share as AsmSnap | null) ?? null),
  holdsDocument: (share) => (share === undefined ? isAsm() : share !== null),
  startEmpty: initAssembly,
};

export const assemblyUndoTarget: UndoTarget = {
  name: 'assembly',
  active: (s) => asmTop() && s.env !== 'drawing' && s.mode !== 'sketch',
  undo: undoAsm,
  redo: redoAsm,
  counts: () => {
    const { past, future } = useAsm.getState();
    return { past: past.length, future: future.length };
  },
  watch: (changed) =>
    useAsm.subscribe((s, prev) => {
      if (s.past !== prev.past || s.future !== prev.future || s.doc !== prev.doc || s.editing !== prev.editing)
        changed();
    }),
};

/**
 * An appearance given to a composed body in the view ("{occurrence}/{body key}") goes to the
 * component's part, so every occurrence shows it and the part keeps it.
 */
function followAppearances(looks: Readonly<Record<string, string>>): void {
  const s = useAsm.getState();
  if (!s.doc || s.editing || isComposing()) return;
  const comps = new Map(s.doc.occurrences.map((o) => [o.id, o.comp]));
  const changes = new Map<string, Record<string, string>>();
  for (const [key, look] of Object.entries(looks)) {
    const at = key.indexOf('/');
    if (at < 0) continue;
    const compId = comps.get(key.slice(0, at));
    const comp = compId && s.doc.components.find((c) => c.id === compId);
    const body = key.slice(at + 1);
    if (!comp || (comp.part.appearances ?? {})[body] === look) continue;
    const table = changes.get(comp.id) ?? { ...(comp.part.appearances ?? {}) };
    table[body] = look;
    changes.set(comp.id, table);
  }
  if (!changes.size) return;
  commitAsm({
    ...s.doc,
    components: s.doc.components.map((c) =>
      changes.has(c.id) ? { ...c, part: { ...c.part, appearances: changes.get(c.id) } } : c,
    ),
  });
}

/** Installs the gate and the followers; gives back what removes them. */
export function startAssembly(win: Window | null = typeof window === 'undefined' ? null : window): () => void {
  setRebuildGate(asmTop);
  const unsubscribe = useStore.subscribe((s, prev) => {
    if (s.appearances !== prev.appearances) followAppearances(s.appearances);
  });
  const onFocus = () => {
    if (isAsm()) void checkSources();
  };
  win?.addEventListener('focus', onFocus);
  return () => {
    win?.removeEventListener('focus', onFocus);
    unsubscribe();
    setRebuildGate(null);
  };
}
