// Linked parts: components copied from a saved part file that remember the file and the hash of
// its text. A file changed on disk (by another window, say) marks its component outdated until it
// is updated from the file or the link is broken. A file that cannot be read keeps the embedded
// copy in use; the assembly opens wherever the file went.
import { hasKernel, loadText } from '../kernel/api';
import { readPartText } from '../model/document';
import { useStore } from '../model/store';
import type { DocumentData } from '../model/types';
import { commitAsm } from './history';
import { hashText } from './refresh';
import { setOutdated, useAsm } from './state';
import type { PartData } from './types';

/** The part a component takes from a part file: its part fields, nothing of its drawings or motion. */
export function partOfFile(data: DocumentData): PartData {
  const part: PartData = { features: data.features };
  if (data.appearances) part.appearances = data.appearances;
  if (data.hiddenBodies) part.hiddenBodies = data.hiddenBodies;
  if (data.sheet) part.sheet = data.sheet;
  if (typeof data.material === 'string') part.material = data.material;
  const used = new Set(
    data.features.flatMap((f) => (f.type === 'meshSolid' && typeof f.mesh === 'string' ? [f.mesh] : [])),
  );
  const meshes = (data.meshes ?? []).filter((m) => used.has((m as { id?: string }).id ?? ''));
  if (meshes.length) part.meshes = meshes;
  return part;
}

/** Reads the linked files and marks those whose text changed since it was read. */
export async function checkSources(): Promise<void> {
  const start = useAsm.getState().doc;
  if (!start || !hasKernel()) return;
  const outdated: string[] = [];
  for (const c of start.components) {
    if (!c.source) continue;
    try {
      if (hashText(await loadText(c.source.path)) !== c.source.hash) outdated.push(c.id);
    } catch {
      // a moved or unreadable file: the embedded copy stays in use
    }
  }
  const s = useAsm.getState();
  if (s.doc !== start) return;
  const fresh = outdated.filter((id) => !s.outdated.includes(id));
  setOutdated(outdated);
  if (fresh.length) {
    const names = fresh.map((id) => start.components.find((c) => c.id === id)!.name);
    useStore.getState().toast(`${names.join(', ')} changed on disk · Update in the Assemble tab`);
  }
}

/** Takes the given components (or every outdated one) anew from their files, as one undo step. */
export async function updateFromFile(compIds?: string[]): Promise<void> {
  const s = useAsm.getState();
  if (!s.doc) return;
  const ids = compIds ?? s.outdated;
  const updates = new Map<string, { path: string; hash: string; part: PartData }>();
  let refused = false;
  for (const id of ids) {
    const c = s.doc.components.find((x) => x.id === id);
    if (!c?.source) continue;
    try {
      const text = await loadText(c.source.path);
      const read = readPartText(text);
      if (!read.ok) throw new Error(read.error);
      updates.set(id, { path: c.source.path, hash: hashText(text), part: partOfFile(read.data) });
    } catch (e) {
      refused = true;
      useStore.getState().toast(`${c.name}: ${e instanceof Error ? e.message : String(e)}`, 'error');
    }
  }
  const now = useAsm.getState();
  if (!now.doc || now.doc !== s.doc) return;
  if (!updates.size) {
    // a file that could not be taken keeps its message: nothing else was to do
    if (!refused) useStore.getState().toast('Everything is up to date');
    return;
  }
  const next = {
    ...now.doc,
    components: now.doc.components.map((c) => {
      const u = updates.get(c.id);
      return u ? { ...c, source: { path: u.path, hash: u.hash }, part: u.part } : c;
    }),
  };
  setOutdated(now.outdated.filter((id) => !updates.has(id)));
  commitAsm(next);
  const n = updates.size;
  useStore.getState().toast(`Updated ${n} ${n === 1 ? 'part' : 'parts'} from file`);
}

/** Makes a linked component the assembly's own. */
export function breakLink(compId: string): void {
  const s = useAsm.getState();
  if (!s.doc) return;
  const next = {
    ...s.doc,
    components: s.doc.components.map((c) => {
      if (c.id !== compId) return c;
      const { source: _source, ...rest } = c;
      return rest;
    }),
  };
  setOutdated(s.outdated.filter((id) => id !== compId));
  commitAsm(next);
  useStore.getState().toast('Link broken: the part is now part of this assembly (Edit in Place works)');
}
