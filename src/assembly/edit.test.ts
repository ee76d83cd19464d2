// Edit in place and the linked parts against a scripted service: leaving an edit with and without
// a change, a part still rebuilding when the edit ends, an appearance given in the view going to
// the part, and part files changing on disk.
import * as THREE from 'three';
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import type { RebuildResult } from '../model/report';
import { useStore } from '../model/store';

const service = vi.hoisted(() => ({ files: new Map<string, string>() }));

vi.mock('../kernel/api', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../kernel/api')>()),
  hasKernel: () => true,
  loadText: async (path: string) => {
    const text = service.files.get(path);
    if (text === undefined) throw new Error('no such file');
    return text;
  },
  rebuild: async (): Promise<RebuildResult> => ({
    features: [],
    bodies: [{ volume: 1000, area: 600, cog: [5, 5, 5], bbox: [0, 0, 0, 10, 10, 10], key: 'b1' }],
    meshes: [],
  }),
}));

const ops = await import('./store');
const { startAssembly } = await import('./install');
const { cameraLayer } = await import('./camera');
const { toLocal } = await import('./mat4');
const { replaceAssembly } = await import('./refresh');
const { emptyAsm, useAsm } = await import('./state');

const point = (id: string, x: number) => ({ id, name: id, type: 'workPoint', point: [x, 0, 0] });
const partFile = (features: unknown[]) =>
  JSON.stringify({ format: 'plovex', version: 1, name: 'x', units: 'mm', features, appearances: {} });
const settle = async () => {
  for (let i = 0; i < 20; i++) await Promise.resolve();
};
const initial = useStore.getState();
let stop: () => void = () => {};

beforeEach(async () => {
  vi.useFakeTimers();
  service.files.clear();
  useStore.setState(initial, true);
  replaceAssembly();
  useAsm.setState(emptyAsm());
  stop = startAssembly(null);
  ops.initAssembly();
  ops.newComponent();
  await settle();
});
afterEach(() => {
  stop();
  vi.useRealTimers();
});

describe('edit in place', () => {
  it('opens a new component for editing and leaves no undo step when nothing changed', () => {
    expect(useAsm.getState().editing).not.toBeNull();
    expect(useStore.getState().message?.text).toBe('Editing Component1 in place  ·  Return to Assembly when done');
    const steps = useAsm.getState().past.length;
    ops.exitEdit();
    expect(useAsm.getState().editing).toBeNull();
    expect(useAsm.getState().past).toHaveLength(steps);
  });

  it('makes a change of the part one undo step that marks the document changed', () => {
    useStore.getState().commit([point('f1', 3)] as never);
    useStore.setState({ dirty: false });
    const before = useAsm.getState().doc;
    ops.exitEdit();
    const doc = useAsm.getState().doc!;
    expect(doc.components[0].part.features.map((f) => f.id)).toEqual(['f1']);
    expect(useStore.getState().dirty).toBe(true);
    expect(useStore.getState().features).toEqual([]);
    ops.undoAsm();
    expect(useAsm.getState().doc).toEqual(before);
  });

  it.each([
    ['the material', () => useStore.setState({ material: 'Brass' })],
    ['the hidden bodies', () => useStore.setState({ hiddenBodies: [0] })],
    ['the marker', () => useStore.setState({ marker: 0 })],
  ])('counts a change of %s as a change', (_, change) => {
    const steps = useAsm.getState().past.length;
    change();
    ops.exitEdit();
    expect(useAsm.getState().past).toHaveLength(steps + 1);
  });

  it('keeps the old result, to be rebuilt, when the part is still rebuilding at the return', async () => {
    const comp = useAsm.getState().doc!.components[0].id;
    const old = useAsm.getState().results[comp]?.res ?? null;
    useStore.getState().commit([point('f1', 3)] as never);
    useStore.getState().setRebuilding(true);
    ops.exitEdit();
    expect(useAsm.getState().results[comp]).toEqual({ key: '', res: old });
    await settle();
    expect(useAsm.getState().results[comp].key).toContain('"f1"');
    expect(useAsm.getState().results[comp].res?.bodies).toHaveLength(1);
  });

  it('moves the camera into the part’s frame and back, so the picture does not jump', () => {
    ops.exitEdit();
    const doc = useAsm.getState().doc!;
    // a quarter turn about Z, then (40, 5, 0)
    const T = [0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 40, 5, 0, 1];
    useAsm.setState({ doc: { ...doc, occurrences: doc.occurrences.map((o) => ({ ...o, T })) } });
    let pose = {
      target: new THREE.Vector3(40, 5, 0),
      dir: new THREE.Vector3(0, 0.6, 0.8),
      distance: 200,
      up: new THREE.Vector3(0, 0, 1),
    };
    const eye = () => pose.target.clone().addScaledVector(pose.dir, pose.distance).toArray();
    const view = {
      saveView: () => ({
        target: pose.target.clone(),
        dir: pose.dir.clone(),
        distance: pose.distance,
        up: pose.up.clone(),
      }),
      restoreView: (p: typeof pose) => (pose = p),
    };
    const remove = cameraLayer(view);
    onTestFinished(remove);
    const worldEye = eye();
    ops.editInPlace(doc.occurrences[0].id);
    // the camera sits where it sat relative to the part: at the part's local point of the old eye
    eye().forEach((c, i) => expect(c).toBeCloseTo(toLocal(T, worldEye)[i], 9));
    pose.target.toArray().forEach((c, i) => expect(c).toBeCloseTo([0, 0, 0][i], 9));
    pose.up.toArray().forEach((c, i) => expect(c).toBeCloseTo([0, 0, 1][i], 9));
    ops.exitEdit();
    eye().forEach((c, i) => expect(c).toBeCloseTo(worldEye[i], 9));
    pose.target.toArray().forEach((c, i) => expect(c).toBeCloseTo([40, 5, 0][i], 9));
  });

  it('refuses a linked component, naming its file', async () => {
    ops.exitEdit();
    service.files.set('/p/Bracket.plovex', partFile([point('f1', 1)]));
    await ops.insertPart('/p/Bracket.plovex');
    const linked = useAsm.getState().doc!.occurrences[1];
    ops.editInPlace(linked.id);
    expect(useStore.getState().message).toEqual({
      text: 'Bracket is linked to Bracket.plovex: open that file to change it (or Break Link to edit it here)',
      level: 'error',
    });
    expect(useAsm.getState().editing).toBeNull();
    ops.breakLink(linked.comp);
    ops.editInPlace(linked.id);
    expect(useAsm.getState().editing).toBe(linked.id);
  });
});

describe('linked parts and appearances', () => {
  beforeEach(() => ops.exitEdit());

  it('marks a part file changed on disk, updates it as one step, and says when nothing is left to do', async () => {
    service.files.set('/p/Pin.plovex', partFile([point('f1', 1)]));
    await ops.insertPart('/p/Pin.plovex');
    service.files.set('/p/Pin.plovex', partFile([point('f1', 1), point('f2', 2)]));
    await ops.checkSources();
    const comp = useAsm.getState().doc!.components[1];
    expect(useAsm.getState().outdated).toEqual([comp.id]);
    expect(useStore.getState().message?.text).toBe('Pin changed on disk · Update in the Assemble tab');
    await ops.updateFromFile();
    expect(useStore.getState().message?.text).toBe('Updated 1 part from file');
    expect(useAsm.getState().doc!.components[1].part.features).toHaveLength(2);
    expect(useAsm.getState().outdated).toEqual([]);
    await ops.updateFromFile();
    expect(useStore.getState().message?.text).toBe('Everything is up to date');
  });

  it('keeps the embedded copy when a linked file is gone', async () => {
    service.files.set('/p/Pin.plovex', partFile([point('f1', 1)]));
    await ops.insertPart('/p/Pin.plovex');
    service.files.clear();
    await ops.checkSources();
    expect(useAsm.getState().outdated).toEqual([]);
  });

  it('gives the part an appearance set on a composed body, so every occurrence shows it', async () => {
    ops.copyOccurrence(useAsm.getState().doc!.occurrences[0].id);
    await settle();
    const [first, second] = useAsm.getState().doc!.occurrences;
    useStore.setState({ appearances: { ...useStore.getState().appearances, [`${second.id}/b1`]: 'gold' } });
    const comp = useAsm.getState().doc!.components[0];
    expect(comp.part.appearances).toEqual({ b1: 'gold' });
    expect(useStore.getState().appearances).toEqual({ [`${first.id}/b1`]: 'gold', [`${second.id}/b1`]: 'gold' });
    ops.undoAsm();
    expect(useAsm.getState().doc!.components[0].part.appearances ?? {}).toEqual({});
  });
});
