// The document tabs `useDocs`: one tab per open document, the active one's document in the
// stores and every other parked as a snapshot in its tab, and the operations that make, switch
// and close tabs. The active tab's name and unsaved dot follow the design store (see
// `followActiveDocument`, installed by the composition root); where the truth matters the active
// tab is read from the design store itself.
import { create } from 'zustand';
import { hasKernel } from '../../kernel/api';
import { ask } from '../../kernel/dialogs';
import { nameFromPath } from '../../model/document';
import { useStore, type DocumentFields } from '../../model/store';
import type { LenUnit } from '../../model/types';
import { firstFreeName, type NewKind, type TabKind } from './names';
import { assemblyStarter } from './parts';
import { activeUntouched, parkActive, restoreSnapshot, startFresh, type Snapshot } from './snapshot';

export interface DocTab {
  /** "doc" and a running number, never reused while the page lives */
  id: string;
  name: string;
  /** unsaved changes */
  dirty: boolean;
  /** the parked document; null for the active tab */
  snap: Snapshot | null;
}

export interface DocsState {
  tabs: DocTab[];
  active: string;
  /** the new-design dialog is open */
  newDialog: boolean;
}

export const useDocs = create<DocsState>()(() => ({
  tabs: [{ id: 'doc1', name: 'Part1', dirty: false, snap: null }],
  active: 'doc1',
  newDialog: false,
}));

let lastId = 1;

function nextTabId(): string {
  lastId += 1;
  return `doc${lastId}`;
}

/** A tab as the user sees it: the active one with the design store's name and unsaved mark. */
export function shownTab(tab: DocTab): { name: string; dirty: boolean } {
  if (tab.id !== useDocs.getState().active) return { name: tab.name, dirty: tab.dirty };
  const s = useStore.getState();
  return { name: s.docName, dirty: s.dirty };
}

/** The tab with this id, or undefined. */
export function findTab(id: string): DocTab | undefined {
  return useDocs.getState().tabs.find((t) => t.id === id);
}

/** The name a new document of that kind would get: the first not taken by an open tab. */
export function suggestName(kind: TabKind): string {
  return firstFreeName(
    kind,
    useDocs.getState().tabs.map((t) => shownTab(t).name),
  );
}

/** The tab list with the active tab parked into `snap`. */
function withActiveParked(s: DocsState, snap: Snapshot): DocTab[] {
  return s.tabs.map((t) => (t.id === s.active ? { ...t, snap, name: snap.store.docName, dirty: snap.store.dirty } : t));
}

/**
 * Opens a new document of that kind in a new tab and gives the tab's id. A drawing is of the open
 * document instead: it switches to the drawing environment and makes no tab (null).
 */
export function newTab(kind: NewKind = 'part', name?: string, units?: LenUnit): string | null {
  if (kind === 'drawing') {
    useDocs.setState({ newDialog: false });
    if (useStore.getState().env !== 'drawing') useStore.getState().setEnv('drawing');
    return null;
  }
  const starter = kind === 'assembly' ? assemblyStarter() : undefined;
  // without the assembly store there is no assembly to start; the dialog offers none
  if (kind === 'assembly' && !starter) return null;
  const docName = name?.trim() || suggestName(kind);
  const snap = parkActive();
  const id = nextTabId();
  useDocs.setState((s) => ({
    tabs: [...withActiveParked(s, snap), { id, name: docName, dirty: false, snap: null }],
    active: id,
    newDialog: false,
  }));
  startFresh(docName);
  // the unit a new document starts with is no change to it
  if (units) useStore.getState().setStartingUnits(units);
  if (kind === 'sheet' || kind === 'mesh') useStore.getState().setEnv(kind);
  starter?.startEmpty?.();
  return id;
}

/** Makes that tab active; nothing for the active tab or a tab without a snapshot. */
export function switchTab(id: string): void {
  const target = findTab(id);
  if (id === useDocs.getState().active || !target?.snap) return;
  const restoring = target.snap;
  const snap = parkActive();
  useDocs.setState((s) => ({
    tabs: withActiveParked(s, snap).map((t) => (t.id === id ? { ...t, snap: null } : t)),
    active: id,
  }));
  restoreSnapshot(restoring);
}

/** Removes a tab at once; the active one hands over to its neighbour or to a fresh "Part1". */
function removeTab(id: string): void {
  const { tabs, active } = useDocs.getState();
  const index = tabs.findIndex((t) => t.id === id);
  if (index < 0) return;
  const rest = tabs.filter((t) => t.id !== id);
  if (id !== active) {
    useDocs.setState({ tabs: rest });
    return;
  }
  if (rest.length === 0) {
    const fresh = nextTabId();
    useDocs.setState({ tabs: [{ id: fresh, name: 'Part1', dirty: false, snap: null }], active: fresh });
    startFresh('Part1');
    return;
  }
  const next = rest[Math.min(index, rest.length - 1)];
  useDocs.setState({ tabs: rest.map((t) => (t.id === next.id ? { ...t, snap: null } : t)), active: next.id });
  if (next.snap) restoreSnapshot(next.snap);
  else startFresh(next.name);
}

/**
 * Closes a tab, asking first when its document has unsaved changes and the desktop program hosts
 * the workbench (a plain browser has no question to ask). A "no" keeps the tab.
 */
export async function closeTab(id: string): Promise<void> {
  const tab = findTab(id);
  if (!tab) return;
  const { name, dirty } = shownTab(tab);
  if (dirty && hasKernel()) {
    let close: boolean;
    try {
      close = await ask(`Close ${name} without saving?`, { title: 'Plovex', kind: 'warning' });
    } catch {
      close = false; // no answer keeps the work
    }
    if (!close) return;
  }
  removeTab(id);
}

/**
 * Before a file is opened: the active tab takes it when its document is untouched, otherwise a
 * new part tab is made. Gives the id of the tab that takes the file.
 */
export function prepareTabForOpen(): string {
  if (activeUntouched()) return useDocs.getState().active;
  return newTab('part') as string;
}

/** The tab whose document lives at `path`, or undefined. */
export function tabWithPath(path: string): DocTab | undefined {
  const { tabs, active } = useDocs.getState();
  return tabs.find((t) => (t.id === active ? useStore.getState().path : t.snap?.store.path) === path);
}

/** The names of every open document with unsaved changes, the active one included. */
export function unsavedDocuments(): string[] {
  return useDocs
    .getState()
    .tabs.map(shownTab)
    .filter((t) => t.dirty)
    .map((t) => t.name);
}

// What a design file holds of the store's document: an edit changes one of these.
const FILE_FIELDS = ['features', 'appearances', 'hiddenBodies', 'sheet', 'motion', 'material', 'units'] as const;

function unchangedSince(saved: DocumentFields, now: DocumentFields): boolean {
  return FILE_FIELDS.every((k) => saved[k] === now[k]);
}

/**
 * Records that the document of tab `tabId`, as it stood in `saved`, now lives at `path`, wherever
 * that document is now: in the stores or parked. A document edited since it was written takes
 * the path and its name but stays unsaved. A tab closed meanwhile is gone and takes nothing.
 */
export function markTabSaved(tabId: string, path: string, saved: DocumentFields): void {
  const tab = findTab(tabId);
  if (!tab) return;
  if (tabId === useDocs.getState().active) {
    const s = useStore.getState();
    if (unchangedSince(saved, s)) s.markSaved(path);
    else s.nameDocument(path, nameFromPath(path));
    return;
  }
  if (!tab.snap) return;
  const parked = tab.snap.store;
  const store = {
    ...parked,
    path,
    docName: nameFromPath(path),
    dirty: unchangedSince(saved, parked) ? false : parked.dirty,
  };
  useDocs.setState((s) => ({
    tabs: s.tabs.map((t) =>
      t.id === tabId && t.snap ? { ...t, snap: { ...t.snap, store }, name: store.docName, dirty: store.dirty } : t,
    ),
  }));
}

/** Opens or closes the new-design dialog. */
export function setNewDialog(open: boolean): void {
  useDocs.setState({ newDialog: open });
}

/** Keeps the active tab's name and unsaved dot equal to the design store's; gives the remover. */
export function followActiveDocument(): () => void {
  return useStore.subscribe((s, prev) => {
    if (s.docName === prev.docName && s.dirty === prev.dirty) return;
    useDocs.setState((d) => ({
      tabs: d.tabs.map((t) => (t.id === d.active ? { ...t, name: s.docName, dirty: s.dirty } : t)),
    }));
  });
}
