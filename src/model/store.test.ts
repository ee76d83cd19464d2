// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { UNDO_LIMIT, sketchHooks, useStore, type StoreState } from './store';
import type { Command } from './session';
import type { DocumentData, Feature } from './types';
import type { RebuildResult } from './report';

const initial = useStore.getState();
const st = () => useStore.getState();
const feat = (n: number): Feature => ({ id: `f${n}`, name: `Extrusion${n}`, type: 'extrude' });

beforeEach(() => {
  useStore.setState(initial, true);
  localStorage.clear();
});
afterEach(() => {
  vi.useRealTimers();
  delete sketchHooks.finish;
  delete sketchHooks.undo;
  delete sketchHooks.redo;
});

describe('commit, undo and redo', () => {
  it('keeps 100 undo steps after 101 commits', () => {
    for (let i = 1; i <= 101; i++) st().commit([...st().features, feat(i)]);
    expect(st().past).toHaveLength(UNDO_LIMIT);
    let steps = 0;
    while (st().past.length) {
      st().undo();
      steps++;
    }
    expect(steps).toBe(100);
    expect(st().features.map((f) => f.id)).toEqual(['f1']); // the empty list before the first commit is gone
    expect(st().future).toHaveLength(100);
    st().undo();
    expect(st().features).toHaveLength(1);
  });

  it('empties redo on a commit after an undo, and redo returns what undo took', () => {
    st().commit([feat(1)]);
    st().commit([feat(1), feat(2)]);
    const two = st().features;
    st().undo();
    expect(st().future[0]).toBe(two);
    st().redo();
    expect(st().features).toBe(two);
    st().undo();
    st().commit([feat(3)]);
    expect(st().future).toEqual([]);
    st().redo();
    expect(st().features.map((f) => f.id)).toEqual(['f3']);
  });

  it('undo returns the marker to the end and clears the selection', () => {
    st().commit([feat(1)]);
    st().commit([feat(1), feat(2)]);
    useStore.setState({ marker: 1, selection: [{ kind: 'face', body: 0 }], dirty: false });
    st().undo();
    expect(st().marker).toBeNull();
    expect(st().selection).toEqual([]);
    expect(st().dirty).toBe(true);
  });

  it('does nothing while a command other than a 3D sketch runs', () => {
    st().commit([feat(1)]);
    const cmd: Command = { kind: 'extrude', draft: feat(2), pick: 'region' };
    useStore.setState({ command: cmd });
    st().undo();
    expect(st().features.map((f) => f.id)).toEqual(['f1']);
    expect(st().command).toBe(cmd);
  });

  it('steps a 3D-sketch draft and leaves the part history alone', () => {
    st().commit([feat(1)]);
    const d = (n: number): Feature => ({ id: 'k', name: '3DSketch1', type: 'sketch3d', points: Array.from({ length: n }, () => [0, 0, 0]) });
    useStore.setState({ command: { kind: 'sketch3d', draft: d(3), pick: 'edit3d', sel: 2, hist: [d(1), d(2)], fut: [] } });
    st().undo();
    expect(st().command!.draft.points).toHaveLength(2);
    expect(st().command!.sel).toBeUndefined(); // point 2 is gone
    expect(st().command!.fut!.map((f) => f.points.length)).toEqual([3]);
    expect(st().features.map((f) => f.id)).toEqual(['f1']);
    useStore.setState({ command: { ...st().command!, sel: 1 } });
    st().redo();
    expect(st().command!.draft.points).toHaveLength(3);
    expect(st().command!.sel).toBe(1);
    st().redo(); // nothing left to redo
    expect(st().command!.draft.points).toHaveLength(3);
    expect(st().past).toHaveLength(1);
  });

  it('hands undo and redo to the sketcher in sketch mode', () => {
    const calls: string[] = [];
    sketchHooks.undo = () => calls.push('undo');
    sketchHooks.redo = () => calls.push('redo');
    st().commit([feat(1)]);
    useStore.setState({ mode: 'sketch' });
    st().undo();
    st().redo();
    expect(calls).toEqual(['undo', 'redo']);
    expect(st().features.map((f) => f.id)).toEqual(['f1']);
  });

  it('relinks the list it commits', () => {
    const k: Feature = { id: 'k', name: '3DSketch1', type: 'sketch3d', points: [[0, 0, 0], [0, 0, 5]] };
    const ax: Feature = {
      id: 'ax', name: 'WorkAxis1', type: 'workAxis', origin: [0, 0, 0], dir: [1, 0, 0],
      refs: [
        { kind: 'point', p: [0, 0, 0], src: { el: 'sk3', sketch: 'k', vertex: 0 } },
        { kind: 'point', p: [1, 0, 0], src: { el: 'sk3', sketch: 'k', vertex: 1 } },
      ],
    };
    st().commit([k, ax]);
    expect(st().features[1].dir).toEqual([0, 0, 1]);
  });
});

describe('which changes mark the document unsaved', () => {
  const result: RebuildResult = {
    features: [],
    bodies: [{ volume: 1, area: 1, cog: [0, 0, 0], bbox: [0, 0, 0, 1, 1, 1], surface: false, key: 'f1' }],
    meshes: [],
  };
  it.each<[string, (s: StoreState) => void, boolean, boolean]>([
    ['commit', (s) => s.commit([feat(1)]), true, true],
    ['toggleBody', (s) => s.toggleBody(2), false, true],
    ['showAllBodies', (s) => s.showAllBodies(), false, true],
    ['setMotion', (s) => s.setMotion({ sketch: 's', links: [] }), false, true],
    ['setSheet with equal values', (s) => s.setSheet({ thickness: 2 }), false, true],
    ['setAppearance', (s) => s.setAppearance(0, 'steel'), false, true],
    ['setUnits to another unit', (s) => s.setUnits('in'), false, true],
    ['setUnits to the current unit', (s) => s.setUnits('mm'), false, false],
    ['setMaterial to another', (s) => s.setMaterial('ABS'), false, true],
    ['setMaterial to the current', (s) => s.setMaterial('Steel S235'), false, false],
    ['setView', (s) => s.setView({ grid: false }), false, false],
    ['setOptions', (s) => s.setOptions({ invertZoom: true }), false, false],
    ['setRender', (s) => s.setRender({ ground: false }), false, false],
    ['setEnv', (s) => s.setEnv('render'), false, false],
    ['setResult', (s) => s.setResult(result, false), false, false],
    ['requestView', (s) => s.requestView('fit'), false, false],
  ])('%s', (_, act, step, dirty) => {
    act(st());
    expect(st().past.length).toBe(step ? 1 : 0);
    expect(st().dirty).toBe(dirty);
  });

  it('clear the flag on load, new and save', () => {
    for (const act of [
      (s: StoreState) => s.markSaved('/tmp/a.plovex'),
      (s: StoreState) => s.newDocument(),
      (s: StoreState) => s.loadDocument({ format: 'plovex', features: [] } as unknown as DocumentData, '/tmp/b.plovex'),
    ]) {
      useStore.setState({ dirty: true });
      act(st());
      expect(st().dirty).toBe(false);
    }
  });
});

describe('messages and requests', () => {
  it('clears a message 4 s after it was last shown with that text', () => {
    vi.useFakeTimers();
    st().toast('Saved');
    vi.advanceTimersByTime(3000);
    st().toast('Saved', 'error');
    expect(st().message).toEqual({ text: 'Saved', level: 'error' });
    vi.advanceTimersByTime(1000); // the first timer finds the same text: it clears it
    expect(st().message).toBeNull();
  });

  it('is not cleared by the timer of a message it replaced', () => {
    vi.useFakeTimers();
    st().toast('First');
    vi.advanceTimersByTime(2000);
    st().toast('Second');
    vi.advanceTimersByTime(2000);
    expect(st().message).toEqual({ text: 'Second', level: 'info' });
    vi.advanceTimersByTime(2000);
    expect(st().message).toBeNull();
  });

  it('numbers view requests', () => {
    st().requestView('fit');
    const first = st().viewRequest;
    st().requestView('fit');
    expect(first).toEqual({ name: 'fit', n: 1 });
    expect(st().viewRequest).toEqual({ name: 'fit', n: 2 });
  });
});

describe('document settings', () => {
  it('toggles hidden bodies and patches the sheet style', () => {
    st().toggleBody(3);
    st().toggleBody(1);
    st().toggleBody(3);
    expect(st().hiddenBodies).toEqual([1]);
    st().setSheet({ kFactor: 0.5 });
    expect(st().sheet).toEqual({ thickness: 2, bendRadius: 2, kFactor: 0.5 });
  });

  it('stores appearances by body key, dropping an index-keyed entry', () => {
    const body = (key?: string) => ({ volume: 1, area: 1, cog: [0, 0, 0], bbox: [0, 0, 0, 0, 0, 0], key });
    useStore.setState({
      result: { features: [], bodies: [body('f1'), body('f1#2'), body('f1#3'), body()], meshes: [] },
      appearances: { '2': 'old', '1': 'keep' },
    });
    st().setAppearance(2, 'gold');
    st().setAppearance(3, 'red');
    expect(st().appearances).toEqual({ '1': 'keep', 'f1#3': 'gold', '3': 'red' });
  });
});

describe('the document as a file', () => {
  const file = (extra: Record<string, unknown> = {}) =>
    ({ format: 'plovex', version: 1, name: 'Bracket', features: [feat(1)], ...extra }) as unknown as DocumentData;

  it('writes optional keys only when set, in file order', () => {
    expect(Object.keys(st().documentData())).toEqual(['format', 'version', 'name', 'units', 'material', 'features', 'appearances', 'sheet']);
    useStore.setState({ hiddenBodies: [2], motion: { sketch: 's', links: [] } });
    expect(Object.keys(st().documentData())).toEqual([
      'format', 'version', 'name', 'units', 'material', 'features', 'appearances', 'hiddenBodies', 'sheet', 'motion',
    ]);
  });

  it('opens with defaults: "cm" as mm, no material as Steel S235, no sheet as 2, 2, 0.44', () => {
    useStore.setState({ command: { kind: 'extrude', draft: feat(9), pick: 'region' }, env: 'render', marker: 3, past: [[]] });
    expect(st().loadDocument(file({ units: 'cm', version: 2 }), '/home/u/Bracket.plovex')).toBe(true);
    const s = st();
    expect([s.units, s.material, s.sheet]).toEqual(['mm', 'Steel S235', { thickness: 2, bendRadius: 2, kFactor: 0.44 }]);
    expect([s.command, s.env, s.marker, s.past, s.path, s.mode]).toEqual([null, 'model', null, [], '/home/u/Bracket.plovex', 'model']);
    expect(s.features).toEqual([feat(1)]);
    st().loadDocument(file({ units: 'in', material: 'ABS', sheet: { thickness: 1, bendRadius: 3, kFactor: 0.3 } }), null);
    expect([st().units, st().material, st().sheet.thickness, st().docName]).toEqual(['in', 'ABS', 1, 'Bracket']);
  });

  it('keeps the name a first save gave the document when it is opened again', () => {
    expect(st().docName).toBe('Part1');
    const written = JSON.parse(JSON.stringify(st().documentData('/home/u/Bracket.plovex')));
    st().markSaved('/home/u/Bracket.plovex');
    expect(written.name).toBe('Bracket');
    expect(st().docName).toBe('Bracket');
    st().newDocument();
    st().loadDocument(written, '/home/u/Bracket.plovex');
    expect(st().docName).toBe('Bracket');
    // a file written before this fix, with the old name inside, opens under its file name too
    st().loadDocument({ ...written, name: 'Part1' }, '/home/u/Bracket.plovex');
    expect(st().docName).toBe('Bracket');
  });

  it.each([
    ['/a/b/Bracket.plovex', 'Bracket'],
    ['C:\\parts\\Lid.PLOVEX', 'Lid'],
    ['/a/b/old.plovex.bak', 'old.plovex.bak'],
    ['plate.Plovex', 'plate'],
  ])('markSaved(%s) names the document %s', (path, name) => {
    st().markSaved(path);
    expect([st().docName, st().path]).toEqual([name, path]);
  });

  it('refuses a malformed file with "Open failed" and leaves the document as it was', () => {
    st().commit([feat(1)]);
    const before = st().features;
    expect(st().loadDocument(file({ features: { 0: feat(2) } }), '/x.plovex')).toBe(false);
    expect(st().message).toEqual({ text: 'Open failed: the feature list is not a list', level: 'error' });
    expect(st().features).toBe(before);
    expect(st().docName).toBe('Part1');
  });

  it('starts a new document that keeps the sheet style', () => {
    st().setSheet({ thickness: 1.5 });
    st().loadDocument(file({ motion: { sketch: 's', links: [] }, hiddenBodies: [1] }), '/p.plovex');
    st().setSheet({ thickness: 1.5 });
    st().newDocument();
    const s = st();
    expect([s.docName, s.path, s.features, s.motion, s.hiddenBodies, s.sheet.thickness]).toEqual(['Part1', null, [], null, [], 1.5]);
  });
});

describe('settings and environments', () => {
  it('stores options and view settings whole; a field patched to nothing disappears', () => {
    st().setOptions({ snap: { ...st().options.snap, grid: true }, paperTheme: 'grey' });
    expect(JSON.parse(localStorage.getItem('plovex.options')!)).toMatchObject({ snap: { grid: true }, paperTheme: 'grey', theme: 'dark' });
    st().setOptions({ paperTheme: undefined });
    expect('paperTheme' in st().options).toBe(false);
    st().setView({ background: 'paper' });
    expect(JSON.parse(localStorage.getItem('plovex.view')!)).toEqual({ ...st().view, background: 'paper' });
  });

  it('reads checked settings from storage when the store is made', async () => {
    localStorage.setItem('plovex.options', '{"snap":{"grid":true},"theme":42}');
    localStorage.setItem('plovex.view', '{"style":"bogus","grid":false}');
    vi.resetModules();
    const fresh = (await import('./store')).useStore.getState();
    expect(fresh.options.snap.grid).toBe(true);
    expect(fresh.options.theme).toBe('dark');
    expect(fresh.view).toMatchObject({ style: 'shadedEdges', grid: false });
  });

  it('leaves an environment chosen twice, and keeps a command only for model and sheet', () => {
    const cmd: Command = { kind: 'fillet', draft: feat(1), pick: 'edge' };
    let finished = 0;
    sketchHooks.finish = () => finished++;
    st().setEnv('render');
    st().setEnv('render');
    expect(st().env).toBe('model');
    useStore.setState({ command: cmd, showFlat: true });
    st().setEnv('sheet');
    expect([st().env, st().command, st().showFlat]).toEqual(['sheet', cmd, true]);
    st().setEnv('sheet');
    expect([st().env, st().command, st().showFlat]).toEqual(['model', cmd, false]);
    useStore.setState({ mode: 'sketch', measure: { pts: [] }, selection: [{ kind: 'edge' }] });
    st().setEnv('drawing');
    expect([st().env, st().command, st().measure, st().selection, finished]).toEqual(['drawing', null, null, [], 1]);
  });

  it('measures two points at a time; a third starts over', () => {
    useStore.setState({ command: { kind: 'fillet', draft: feat(1), pick: 'edge' } });
    st().startMeasure();
    expect([st().command, st().measure]).toEqual([null, { pts: [] }]);
    st().addMeasurePoint([0, 0, 0], 'a');
    st().addMeasurePoint([1, 0, 0], 'b', [0, 0, 1]);
    expect(st().measure!.pts).toHaveLength(2);
    st().addMeasurePoint([2, 0, 0], 'c');
    expect(st().measure).toEqual({ pts: [{ p: [2, 0, 0], label: 'c' }] });
  });

  it('toggles the sketch measure tool in sketch mode', () => {
    useStore.setState({ mode: 'sketch', sketchTool: 'line' });
    st().startMeasure();
    expect([st().sketchTool, st().measure]).toEqual(['measure', null]);
    st().startMeasure();
    expect(st().sketchTool).toBe('select');
  });
});
