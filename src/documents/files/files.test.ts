// The file operations through the real bridge, dialogs and file wrappers on a scripted service:
// the desktop check, opening into the right tab, what failures say, saving, and the races of a
// slow open or save against tab switches and edits.
// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { EnvironmentFileKind } from '../../model/environment';
import { registerEnvironment } from '../../model/input';
import { useStore } from '../../model/store';
import { part, resetStore } from '../../model/testing/storeFixtures';
import type { DocumentData } from '../../model/types';
import { closeTab, followActiveDocument, newTab, switchTab, useDocs } from '../tabs';
import { openDoc, openPathInTab, saveDoc } from '.';
import { scriptedBridge, type ScriptedBridge } from '../../components/testing/scriptedBridge';

const initialDocs = useDocs.getState();
const st = () => useStore.getState();
const docs = () => useDocs.getState();
const names = () => docs().tabs.map((t) => t.name);
const message = () => st().message;

function designFile(name: string, features = [part(1)]): string {
  return JSON.stringify({ format: 'plovex', version: 1, name, units: 'mm', features, appearances: {} });
}

let bridge: ScriptedBridge;
let unfollow = () => {};
beforeEach(() => {
  resetStore();
  useDocs.setState(initialDocs, true);
  unfollow = followActiveDocument();
  bridge = scriptedBridge();
  bridge.files.set('/d/Bracket.plovex', designFile('Bracket', [part(1), part(2)]));
  bridge.files.set('/d/Lid.plovex', designFile('Lid'));
});
afterEach(() => {
  unfollow();
  bridge.stop();
});

describe('without the desktop program', () => {
  it.each([
    ['open', () => openDoc()],
    ['open a path', () => openPathInTab('/d/Bracket.plovex')],
    ['save', () => saveDoc()],
    ['save as', () => saveDoc(true)],
  ])('%s says how to start it and reaches nothing', async (_name, run) => {
    bridge.stop();
    await run();
    expect(message()).toEqual({ text: 'File access needs the desktop app (make run)', level: 'error' });
    expect(bridge.log).toEqual([]);
    expect(docs().tabs).toHaveLength(1);
  });
});

describe('opening', () => {
  it('reuses the untouched first tab, gives a second file a tab, and only shows a file already open', async () => {
    bridge.dialogs.open.push('/d/Bracket.plovex');
    await openDoc();
    expect(bridge.log).toEqual(['/dialog/open', '/ipc/load_text /d/Bracket.plovex']);
    expect(docs().tabs).toEqual([{ id: 'doc1', name: 'Bracket', dirty: false, snap: null }]);
    expect(st()).toMatchObject({ path: '/d/Bracket.plovex', features: [part(1), part(2)] });

    await openPathInTab('/d/Lid.plovex');
    expect(names()).toEqual(['Bracket', 'Lid']);
    expect(st().docName).toBe('Lid');

    bridge.log.length = 0;
    const before = st();
    await openPathInTab('/d/Lid.plovex'); // the active tab's file: nothing at all
    expect(st()).toBe(before);
    await openPathInTab('/d/Bracket.plovex'); // a parked tab's file: its tab is shown
    expect(bridge.log).toEqual([]);
    expect(docs().active).toBe('doc1');
    expect(st().features).toEqual([part(1), part(2)]);
  });

  it('opens into a new tab when the active document was touched', async () => {
    st().commit([part(7)]);
    await openPathInTab('/d/Lid.plovex');
    expect(names()).toEqual(['Part1', 'Lid']);
    switchTab('doc1');
    expect(st().features).toEqual([part(7)]);
  });

  it.each([
    ['a missing file', '/d/None.plovex', 'Open failed: /d/None.plovex: No such file or directory (os error 2)'],
    ['a text that is not JSON', '/d/Bad.plovex', 'Open failed: Error: the file is not valid JSON'],
    ['another format', '/d/Other.plovex', 'Open failed: Error: not a Plovex file'],
  ])('says why %s does not open, leaving the tab it prepared', async (_name, path, text) => {
    bridge.files.set('/d/Bad.plovex', '{"format": "plovex", ');
    bridge.files.set('/d/Other.plovex', '{"format": "other", "features": []}');
    st().commit([part(7)]);
    await openPathInTab(path);
    expect(message()).toEqual({ text, level: 'error' });
    expect(names()).toEqual(['Part1', 'Part2']);
    expect(st().features).toEqual([]);
  });

  it('does nothing when the dialog is cancelled', async () => {
    bridge.dialogs.open.push(null);
    await openDoc();
    expect(bridge.log).toEqual(['/dialog/open']);
    expect(message()).toBeNull();
  });

  it('opens an Inventor file as a new part importing its STEP conversion, with no path', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout'] });
    bridge.conversions.set('/d/Housing.IPT', '/cache/inventor/Housing-1a2b.step');
    const shown: string[] = [];
    const unwatch = useStore.subscribe((s, prev) => {
      if (s.message && s.message !== prev.message) shown.push(s.message.text);
    });
    await openPathInTab('/d/Housing.IPT');
    unwatch();
    expect(shown).toEqual(['Opening Housing.IPT with Autodesk Inventor...', 'Housing.IPT converted with Inventor']);
    expect(names()).toEqual(['Housing']);
    expect(st()).toMatchObject({ docName: 'Housing', path: null });
    expect(st().features).toMatchObject([{ type: 'import', path: '/cache/inventor/Housing-1a2b.step' }]);
    vi.advanceTimersByTime(600);
    expect(st().viewRequest?.name).toBe('fit');
    vi.useRealTimers();
  });

  it('asks the service for an Inventor file\u2019s conversion and shows its answer', async () => {
    bridge.failing.set('convert_inventor', 'convert_inventor: the Inventor hand-off is not part of this build yet');
    st().commit([part(7)]);
    await openPathInTab('/d/Housing.IPT');
    expect(bridge.log).toEqual(['/ipc/convert_inventor /d/Housing.IPT']);
    expect(message()).toEqual({
      text: 'convert_inventor: the Inventor hand-off is not part of this build yet',
      level: 'error',
    });
    expect(names()).toEqual(['Part1', 'Part2']); // the prepared tab stays, empty
  });
});

describe('saving', () => {
  it('asks for a path named after the document, writes it compact and marks the document saved', async () => {
    st().commit([part(1)]);
    bridge.dialogs.save.push('/d/Plate.plovex');
    await saveDoc();
    const text = bridge.files.get('/d/Plate.plovex')!;
    expect(text).not.toContain('\n');
    const data = JSON.parse(text) as DocumentData;
    expect(data).toMatchObject({ format: 'plovex', name: 'Part1', features: [part(1)], drawings: [], meshes: [] });
    expect(st()).toMatchObject({ path: '/d/Plate.plovex', docName: 'Plate', dirty: false });
    expect(docs().tabs[0]).toMatchObject({ name: 'Plate', dirty: false });
    expect(message()).toEqual({ text: 'Saved', level: 'info' });

    // a document with a path saves there without asking; Save As asks again
    bridge.log.length = 0;
    await saveDoc();
    await saveDoc(true); // cancelled: no preset answer
    expect(bridge.log).toEqual(['/ipc/save_text /d/Plate.plovex', '/dialog/save']);
  });

  it('says why a write failed and leaves the document unsaved', async () => {
    st().commit([part(1)]);
    useStore.setState({ path: '/ro/Plate.plovex' });
    bridge.failing.set('save_text', '/ro/Plate.plovex: Permission denied (os error 13)');
    await saveDoc();
    expect(message()).toEqual({
      text: 'Save failed: /ro/Plate.plovex: Permission denied (os error 13)',
      level: 'error',
    });
    expect(st().dirty).toBe(true);
  });

  it('saves a document that reopens with the same features', async () => {
    await openPathInTab('/d/Bracket.plovex');
    st().renameFeature('f2', 'Lug');
    const features = st().features;
    bridge.dialogs.save.push('/d/Bracket2.plovex');
    await saveDoc(true);
    await closeTab(docs().active);
    await openPathInTab('/d/Bracket2.plovex');
    expect(st().features).toEqual(features);
    expect(st().docName).toBe('Bracket2');
  });
});

describe('a kind of file an environment opens, and a document it saves its own way', () => {
  const loaded: [unknown, string][] = [];
  const savesAsked: boolean[] = [];
  let saving: Promise<boolean> | null = null;
  const kind: EnvironmentFileKind = {
    name: 'Assembly',
    filter: { name: 'Plovex Assembly', extensions: ['plovasm'] },
    format: 'plovex-assembly',
    refuses: (data) => (Array.isArray((data as { components?: unknown }).components) ? null : 'no components'),
    load: (data, path) => {
      loaded.push([data, path]);
      useStore.getState().nameDocument(path, 'Gearbox');
    },
    // what it shows is not asked here
    holdsActive: () => false,
    workspaces: () => ['model'],
  };
  const gearbox = (components: unknown) => JSON.stringify({ format: 'plovex-assembly', version: 1, components });
  let unregister = () => {};
  beforeEach(() => {
    loaded.length = 0;
    savesAsked.length = 0;
    saving = null;
    unregister = registerEnvironment({
      id: 'assembly',
      active: () => false,
      opens: kind,
      save: (saveAs) => {
        savesAsked.push(saveAs);
        return saving;
      },
    });
  });
  afterEach(() => {
    unregister();
    vi.unstubAllGlobals();
  });

  it.each([
    [
      'with its kind',
      true,
      [
        {
          name: 'Plovex Part, Assembly or Inventor file',
          extensions: ['plovex', 'plovasm', 'ipt', 'iam', 'IPT', 'IAM'],
        },
        { name: 'Plovex Part', extensions: ['plovex'] },
        { name: 'Plovex Assembly', extensions: ['plovasm'] },
      ],
    ],
    [
      'without it',
      false,
      [
        { name: 'Plovex Part or Inventor file', extensions: ['plovex', 'ipt', 'iam', 'IPT', 'IAM'] },
        { name: 'Plovex Part', extensions: ['plovex'] },
      ],
    ],
  ])('offers in the open dialog every file it takes %s', async (_name, registered, filters) => {
    if (!registered) unregister();
    const asked: unknown[] = [];
    const realFetch = globalThis.fetch;
    vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
      if (url.endsWith('/dialog/open')) asked.push(JSON.parse(init.body as string).filters);
      return realFetch(url, init);
    });
    await openDoc(); // cancelled: no preset answer
    expect(asked).toEqual([filters]);
  });

  it('opens a file of its format through it, in a tab of its own', async () => {
    bridge.files.set('/d/Gearbox.plovasm', gearbox([]));
    st().commit([part(7)]);
    await openPathInTab('/d/Gearbox.plovasm');
    expect(loaded).toEqual([[JSON.parse(gearbox([])), '/d/Gearbox.plovasm']]);
    expect(names()).toEqual(['Part1', 'Gearbox']);
    switchTab('doc1');
    expect(st().features).toEqual([part(7)]);
  });

  it('says why a file of its format does not read, and no tab takes it', async () => {
    bridge.files.set('/d/Broken.plovasm', gearbox('none'));
    await openPathInTab('/d/Broken.plovasm');
    expect(loaded).toEqual([]);
    expect(message()).toEqual({ text: 'Open failed: no components', level: 'error' });
    expect(st()).toMatchObject({ path: null, docName: 'Part1' });
  });

  it.each<[string, () => Promise<boolean> | null, { text: string; level: string } | null, string[]]>([
    ['saved', () => Promise.resolve(true), { text: 'Saved', level: 'info' }, []],
    ['cancelled', () => Promise.resolve(false), null, []],
    [
      'refused',
      () => Promise.reject(new Error('/ro/G.plovasm: Permission denied')),
      { text: 'Save failed: /ro/G.plovasm: Permission denied', level: 'error' },
      [],
    ],
    ['left to the part', () => null, null, ['/dialog/save']],
  ])('reports its own save of the open document when %s', async (_name, make, said, reached) => {
    st().commit([part(1)]);
    for (const saveAs of [false, true]) {
      useStore.setState({ message: null });
      saving = make();
      await saveDoc(saveAs);
      expect(message()).toEqual(said);
    }
    expect(savesAsked).toEqual([false, true]);
    // the part's own save asks for a path each time (both cancelled here); an environment's reaches nothing
    expect(bridge.log).toEqual([...reached, ...reached]);
  });
});

describe('races', () => {
  it('marks the saved document saved although another tab became active meanwhile', async () => {
    st().commit([part(1)]);
    useStore.setState({ path: '/d/A.plovex', docName: 'A' });
    newTab('part', 'B');
    st().commit([part(2)]);
    useStore.setState({ path: '/d/B.plovex' });
    const held = bridge.hold('/ipc/save_text');
    const saving = saveDoc();
    await held.arrived;
    switchTab('doc1');
    held.release();
    await saving;
    // the active document is untouched by the save of the other
    expect(st()).toMatchObject({ docName: 'A', path: '/d/A.plovex', dirty: true });
    const b = docs().tabs[1];
    expect(b).toMatchObject({ name: 'B', dirty: false });
    expect(b.snap?.store).toMatchObject({ path: '/d/B.plovex', dirty: false, features: [part(2)] });
  });

  it('marks the parked document with the path chosen in Save As', async () => {
    st().commit([part(1)]);
    newTab('part', 'B');
    st().commit([part(2)]);
    bridge.dialogs.save.push('/d/Cover.plovex');
    const held = bridge.hold('/dialog/save');
    const saving = saveDoc(true);
    await held.arrived;
    switchTab('doc1');
    held.release();
    await saving;
    expect(JSON.parse(bridge.files.get('/d/Cover.plovex')!).features).toEqual([part(2)]);
    expect(docs().tabs[1]).toMatchObject({ name: 'Cover', dirty: false });
    expect(docs().tabs[1].snap?.store).toMatchObject({ path: '/d/Cover.plovex', docName: 'Cover', dirty: false });
    expect(st()).toMatchObject({ path: null, dirty: true, features: [part(1)] });
  });

  it('keeps a document edited during its save unsaved', async () => {
    st().commit([part(1)]);
    useStore.setState({ path: '/d/A.plovex' });
    const held = bridge.hold('/ipc/save_text');
    const saving = saveDoc();
    await held.arrived;
    st().commit([part(1), part(2)]);
    held.release();
    await saving;
    expect(JSON.parse(bridge.files.get('/d/A.plovex')!).features).toEqual([part(1)]);
    expect(st()).toMatchObject({ path: '/d/A.plovex', dirty: true });
  });

  it('lands a late open in the tab made for it, not in the tab active when it arrives', async () => {
    st().commit([part(7)]);
    const held = bridge.hold('/ipc/load_text');
    const opening = openPathInTab('/d/Lid.plovex');
    await held.arrived;
    expect(names()).toEqual(['Part1', 'Part2']);
    switchTab('doc1');
    held.release();
    await opening;
    expect(names()).toEqual(['Part1', 'Lid']);
    expect(st().docName).toBe('Lid');
    switchTab('doc1');
    expect(st().features).toEqual([part(7)]);
  });

  it('drops a late open whose tab was closed, and gives a new tab to one whose tab was edited', async () => {
    st().commit([part(7)]);
    let held = bridge.hold('/ipc/load_text');
    let opening = openPathInTab('/d/Lid.plovex');
    await held.arrived;
    await closeTab(docs().active);
    held.release();
    await opening;
    expect(names()).toEqual(['Part1']);
    expect(st().features).toEqual([part(7)]);

    held = bridge.hold('/ipc/load_text');
    opening = openPathInTab('/d/Lid.plovex');
    await held.arrived;
    st().commit([part(8)]); // the prepared tab is no longer free
    held.release();
    await opening;
    expect(names()).toEqual(['Part1', 'Part2', 'Lid']);
    switchTab(docs().tabs[1].id);
    expect(st().features).toEqual([part(8)]);
  });

  it('opens a file asked for twice once', async () => {
    const held = bridge.hold('/ipc/load_text');
    const first = openPathInTab('/d/Lid.plovex');
    await held.arrived;
    const second = openPathInTab('/d/Lid.plovex'); // its tab is free, the same as the first's
    held.release();
    await Promise.all([first, second]);
    expect(names()).toEqual(['Lid']);
  });
});

describe('closing an unsaved tab in the desktop program', () => {
  it.each([
    [false, ['Part1', 'Lid']],
    [true, ['Part1']],
  ])('asks first; the answer %s gives the tabs %j', async (answer, after) => {
    newTab('part', 'Lid');
    st().commit([part(1)]);
    bridge.dialogs.ask.push(answer);
    await closeTab(docs().active);
    expect(bridge.log).toEqual(['/dialog/ask']);
    expect(names()).toEqual(after);
  });
});
