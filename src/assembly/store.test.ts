// The assembly store against a scripted service: history, driving, rebuilds, composition, the
// operations on components and occurrences, and the file read and written.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { RebuildResult } from '../model/report';
import { useStore } from '../model/store';

const service = vi.hoisted(() => ({
  files: new Map<string, string>(),
  rebuild: null as null | ((features: readonly unknown[]) => Promise<RebuildResult>),
  inFlight: 0,
  most: 0,
}));

vi.mock('../kernel/api', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../kernel/api')>()),
  hasKernel: () => true,
  loadText: async (path: string) => {
    const text = service.files.get(path);
    if (text === undefined) throw new Error('no such file');
    return text;
  },
  rebuild: async (features: readonly unknown[]) => {
    service.inFlight++;
    service.most = Math.max(service.most, service.inFlight);
    try {
      return await service.rebuild!(features);
    } finally {
      service.inFlight--;
    }
  },
}));

const { assemblyText, readAssembly } = await import('./file');
const store = await import('./store');
const { driveSteps, replaceAssembly } = await import('./refresh');
const { emptyAsm, useAsm } = await import('./state');
const { useAsm: _u, ...ops } = store;
void _u;

/** A box body from (0, 0, 0) to (w, 10, 10) as the service reports it. */
function box(w: number): RebuildResult {
  const positions = new Float32Array([0, 0, 0, w, 0, 0, w, 10, 0, 0, 10, 0, 0, 0, 10, w, 0, 10, w, 10, 10, 0, 10, 10]);
  return {
    features: [{ id: 'f1', ok: true }],
    bodies: [{ volume: w * 100, area: 0, cog: [w / 2, 5, 5], bbox: [0, 0, 0, w, 10, 10], key: 'b1' }],
    meshes: [
      {
        positions,
        normals: new Float32Array(positions.length),
        indices: new Uint32Array([0, 1, 2]),
        triFace: new Uint32Array([0]),
        faces: [{ type: 'plane', center: [w / 2, 5, 0], dir: [0, 0, -1], axisPt: [0, 0, 0], radius: 0 }],
        edges: [new Float32Array([0, 0, 0, w, 0, 0])],
      },
    ],
  };
}

const partFile = (features: unknown[] = [{ id: 'f1', name: 'Point1', type: 'workPoint', point: [0, 0, 0] }]) =>
  JSON.stringify({ format: 'plovex', version: 1, name: 'x', units: 'mm', features, appearances: {} });

const settle = async () => {
  for (let i = 0; i < 20; i++) await Promise.resolve();
};
const initial = useStore.getState();

beforeEach(() => {
  vi.useFakeTimers();
  service.files.clear();
  service.rebuild = async () => box(40);
  service.inFlight = 0;
  service.most = 0;
  useStore.setState(initial, true);
  replaceAssembly();
  useAsm.setState(emptyAsm());
  ops.initAssembly();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('hashes and angles', () => {
  it.each([
    ['', '811c9dc5:0'],
    ['abc', '1a47e90b:3'],
    ['é', '6c0b6c44:1'],
    ['😀', 'cb31c4b8:2'],
  ])('hashText(%j) is %s', (text, hash) => expect(ops.hashText(text)).toBe(hash));

  it.each([
    [190, -170],
    [180, 180],
    [-180, 180],
    [540, 180],
    [-190, 170],
    [20, 20],
  ])('wrap180(%d) is %d', (a, b) => expect(ops.wrap180(a)).toBe(b));
});

describe('history', () => {
  const docWith = (n: number) => ({ components: [], occurrences: [], joints: [], n }) as never;

  it('keeps 81 states after 100 commits, and a commit after an undo empties the redo stack', () => {
    for (let i = 0; i < 100; i++) ops.commitAsm(docWith(i));
    expect(useAsm.getState().past).toHaveLength(81);
    ops.undoAsm();
    expect(useAsm.getState().future).toHaveLength(1);
    ops.commitAsm(docWith(200));
    expect(useAsm.getState().future).toEqual([]);
    expect(useStore.getState().dirty).toBe(true);
  });
});

describe('driving a joint', () => {
  const rev = { type: 'revolute' as const, limits: undefined };
  it.each([
    ['a free rotation takes the short way', rev, [350], [10], [20], 4],
    ['a limited rotation the plain difference', { ...rev, limits: [{ min: -400, max: 400 }] }, [350], [10], [-340], 68],
    ['a long slide at most 144 steps', { type: 'slider' as const }, [0], [1000], [1000], 144],
  ])('%s', (_, joint, prev, now, change, n) => {
    expect(driveSteps(joint as never, prev, now)).toEqual({ change, n });
  });

  it('walks the mechanism to the driven value through the short way round', async () => {
    const doc = {
      components: [{ id: 'c1', name: 'Link', part: { features: [] } }],
      occurrences: [
        { id: 'g', comp: 'c1', name: 'Link:1', T: [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], grounded: true },
        { id: 'p', comp: 'c1', name: 'Link:2', T: [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1] },
        { id: 'q', comp: 'c1', name: 'Link:3', T: [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1] },
      ],
      joints: [
        {
          id: 'j1',
          name: 'Revolute1',
          type: 'revolute',
          a: origin('p'),
          b: origin('g'),
          offset: [0, 0, 0],
          angle: 0,
          values: [350],
          asBuilt: true,
        },
        {
          id: 'j2',
          name: 'Slider1',
          type: 'slider',
          a: origin('q'),
          b: origin('g'),
          offset: [0, 0, 0],
          angle: 0,
          values: [3],
          asBuilt: true,
        },
      ],
    };
    ops.commitAsm(doc as never);
    const j1 = useAsm.getState().doc!.joints[0];
    ops.lockJoint('j1');
    ops.setLive({ ...useAsm.getState().doc!, joints: [{ ...j1, values: [10] }, useAsm.getState().doc!.joints[1]] });
    const p = useAsm.getState().doc!.occurrences[1].T;
    expect(p[0]).toBeCloseTo(Math.cos((10 * Math.PI) / 180), 9);
    expect(p[1]).toBeCloseTo(Math.sin((10 * Math.PI) / 180), 9);
    expect(useAsm.getState().doc!.joints[0].values).toEqual([10]);
  });
});

function origin(occ: string) {
  return { occ, o: [0, 0, 0], z: [0, 0, 1], x: [1, 0, 0] };
}

describe('component rebuilds and composition', () => {
  it('rebuilds one component at a time and composes every occurrence', async () => {
    const waits: (() => void)[] = [];
    service.rebuild = (features) =>
      new Promise((resolve) => waits.push(() => resolve(box(features.length === 2 ? 20 : 40))));
    service.files.set('/a.plovex', partFile());
    service.files.set(
      '/b.plovex',
      partFile([
        { id: 'f1', name: 'P', type: 'workPoint', point: [0, 0, 0] },
        { id: 'f2', name: 'Q', type: 'workPoint', point: [1, 0, 0] },
      ]),
    );
    await ops.insertPart('/a.plovex');
    await ops.insertPart('/b.plovex');
    void ops.ensureResults();
    await settle();
    expect(waits).toHaveLength(1);
    waits.shift()!();
    await settle();
    expect(waits).toHaveLength(1);
    waits.shift()!();
    await settle();
    expect(service.most).toBe(1);
    const s = useStore.getState();
    expect(s.result?.bodies.map((b) => b.key)).toEqual(useAsm.getState().doc!.occurrences.map((o) => `${o.id}/b1`));
    expect(ops.bodyMap().map((e) => e.body)).toEqual([0, 0]);
  });

  it('bakes again only the occurrence that moved', async () => {
    service.files.set('/a.plovex', partFile());
    await ops.insertPart('/a.plovex');
    await ops.insertPart('/a.plovex');
    await settle();
    const before = useStore.getState().meshes;
    expect(before).toHaveLength(2);
    const doc = useAsm.getState().doc!;
    const moved = { ...doc.occurrences[1], T: [...doc.occurrences[1].T.slice(0, 12), 100, 0, 0, 1] };
    ops.setLive({ ...doc, occurrences: [doc.occurrences[0], moved] });
    const after = useStore.getState().meshes;
    expect(after[0]).toBe(before[0]);
    expect(after[1]).not.toBe(before[1]);
    expect(after[1].positions[0]).toBe(100);
    expect(useStore.getState().result!.bodies[1].bbox).toEqual([100, 0, 0, 140, 10, 10]);
  });

  it('drops a rebuild that ends after the assembly was replaced', async () => {
    let finish: (r: RebuildResult) => void = () => {};
    service.rebuild = () => new Promise((resolve) => (finish = resolve));
    service.files.set('/a.plovex', partFile());
    await ops.insertPart('/a.plovex');
    await settle();
    const compId = useAsm.getState().doc!.components[0].id;
    const other = JSON.parse(
      assemblyText({ format: 'plovex-assembly', version: 1, name: 'B', units: 'mm', ...useAsm.getState().doc! }),
    );
    service.rebuild = async () => box(5);
    expect(ops.loadAssembly(other, '/b.plovasm')).toBe(true);
    finish(box(99));
    await settle();
    expect(useAsm.getState().results[compId]?.res?.bodies[0].bbox[3]).toBe(5);
  });
});

describe('components and occurrences', () => {
  it('makes one component of a part inserted twice, the second 30 mm beyond the first', async () => {
    service.files.set('/parts/Bracket.plovex', partFile());
    await ops.insertPart('/parts/Bracket.plovex');
    expect(useStore.getState().message?.text).toBe('Inserted Bracket:1 (grounded)');
    await settle();
    await ops.insertPart('/parts/Bracket.plovex');
    const doc = useAsm.getState().doc!;
    expect(doc.components).toHaveLength(1);
    expect(doc.occurrences.map((o) => [o.name, !!o.grounded, o.T[12]])).toEqual([
      ['Bracket:1', true, 0],
      ['Bracket:2', false, 70],
    ]);
    expect(useStore.getState().message?.text).toBe('Inserted Bracket:2 · drag it, or join it with a Joint (J)');

    ops.selectAsm({ kind: 'occ', id: doc.occurrences[0].id });
    ops.deleteSelection();
    expect(useStore.getState().message?.text).toBe('Deleted 1 item  ·  Ctrl+Z brings it back');
    await ops.insertPart('/parts/Bracket.plovex');
    expect(useAsm.getState().doc!.occurrences.map((o) => o.name)).toEqual(['Bracket:2', 'Bracket:1']);
  });

  it('says how many items went, and a component left without occurrences goes too', async () => {
    service.files.set('/Pin.plovex', partFile());
    await ops.insertPart('/Pin.plovex');
    await ops.insertPart('/Pin.plovex');
    const doc = useAsm.getState().doc!;
    ops.selectAsm(null);
    for (const o of doc.occurrences) ops.selectAsm({ kind: 'occ', id: o.id }, true);
    ops.deleteSelection();
    expect(useStore.getState().message?.text).toBe('Deleted 2 items  ·  Ctrl+Z brings them back');
    expect(useAsm.getState().doc!.components).toEqual([]);
    ops.undoAsm();
    expect(useAsm.getState().doc!.occurrences).toHaveLength(2);
  });

  it('renames Bracket:2 to Plate:7 as Plate:1 and Plate:2, never giving a taken name twice', async () => {
    service.files.set('/Bracket.plovex', partFile());
    service.files.set('/Plate.plovex', partFile());
    await ops.insertPart('/Bracket.plovex');
    await ops.insertPart('/Bracket.plovex');
    const [, second] = useAsm.getState().doc!.occurrences;
    ops.renameOcc(second.id, 'Plate:7');
    let doc = useAsm.getState().doc!;
    expect(doc.components[0].name).toBe('Plate');
    expect(doc.occurrences.map((o) => o.name)).toEqual(['Plate:1', 'Plate:2']);
    // another component already called Plate holds Plate:1
    await ops.insertPart('/Plate.plovex');
    doc = useAsm.getState().doc!;
    expect(doc.occurrences.map((o) => o.name)).toEqual(['Plate:1', 'Plate:2', 'Plate:3']);
    ops.renameOcc(doc.occurrences[2].id, 'Plate');
    expect(useAsm.getState().doc!.occurrences.map((o) => o.name)).toEqual(['Plate:1', 'Plate:2', 'Plate:3']);
    ops.renameOcc(doc.occurrences[0].id, 'Gear');
    ops.renameOcc(useAsm.getState().doc!.occurrences[2].id, 'Gear');
    const names = useAsm.getState().doc!.occurrences.map((o) => o.name);
    expect(new Set(names).size).toBe(names.length);
  });

  it.each([
    [999.96, 'mm', '1000.0 g'],
    [1000, 'mm', '1.000 kg'],
    [453.59237, 'in', '1.000 lb'],
    [12.34, 'mm', '12.3 g'],
  ])('fmtMass(%d, %s) is %s', (g, units, text) => expect(ops.fmtMass(g, units)).toBe(text));

  it('lists every used component once with its quantity and mass, hidden occurrences counted', async () => {
    service.files.set('/Pin.plovex', partFile());
    await ops.insertPart('/Pin.plovex');
    await ops.insertPart('/Pin.plovex');
    await settle();
    ops.toggleHidden(useAsm.getState().doc!.occurrences[1].id);
    const [row] = ops.bom();
    expect(row).toMatchObject({ name: 'Pin', qty: 2, linked: '/Pin.plovex', volume: 4000, bodies: 1 });
    expect(row.mass).toBeCloseTo(4 * 7.85, 9);
  });
});

describe('the file', () => {
  const T = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1];
  const good = () => ({
    format: 'plovex-assembly',
    version: 1,
    name: 'Kit',
    components: [{ id: 'c1', name: 'Pin', part: { features: [] }, extra: 1 }],
    occurrences: [
      { id: 'o1', comp: 'c1', name: 'Pin:1', T, grounded: true },
      { id: 'o2', comp: 'c1', name: 'Pin:2', T: [1, 2, 'x'] },
    ],
    joints: [{ id: 'j1', name: 'Revolute1', type: 'revolute', a: origin('o2'), b: origin('o1') }],
  });

  it('reads missing values, offsets and angles as zeros and a broken placement as the identity', () => {
    const r = readAssembly(good());
    expect(r.ok).toBe(true);
    if (!r.ok) return;
    expect(r.file.units).toBe('mm');
    expect(r.file.joints[0]).toMatchObject({ values: [0], offset: [0, 0, 0], angle: 0 });
    expect(r.file.occurrences[1].T).toEqual([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]);
  });

  it.each([
    ['a list that is not a list', { occurrences: {} }, '`occurrences` must be a list'],
    ['an unknown joint type', { joints: [{ ...good().joints[0], type: 'weld' }] }, 'joint 1: unknown joint type'],
    [
      'a part with a broken feature',
      { components: [{ id: 'c1', name: 'Pin', part: { features: [{ id: 1 }] } }] },
      'component 1: feature 1: `id` must be text',
    ],
    ['too many components', { components: new Array(2001).fill(null) }, '`components` holds more than 2000 entries'],
    [
      'a singular placement',
      { occurrences: [{ id: 'o1', comp: 'c1', name: 'Pin:1', T: [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1] }] },
      'occurrence 1: the placement of Pin:1 is not a rigid motion',
    ],
    [
      'a sheared placement',
      { occurrences: [{ id: 'o1', comp: 'c1', name: 'Pin:1', T: [1, 0, 0, 0, 0.3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1] }] },
      'occurrence 1: the placement of Pin:1 is not a rigid motion',
    ],
    [
      'a placement of 1e308',
      {
        occurrences: [{ id: 'o1', comp: 'c1', name: 'Pin:1', T: [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1e308, 0, 0, 1] }],
      },
      'occurrence 1: the placement of Pin:1 is out of range (at most 1000000 mm from the origin)',
    ],
    [
      'two components of one id',
      { components: [...good().components, { id: 'c1', name: 'Nut', part: { features: [] } }] },
      'component 2: the id c1 is used by another component',
    ],
    [
      'an occurrence of a missing component',
      { occurrences: [{ id: 'o1', comp: 'c9', name: 'Pin:1', T }] },
      'occurrence 1: its component c9 is not in the file',
    ],
  ])('refuses %s, and opening it changes nothing', (_, patch, error) => {
    const r = readAssembly({ ...good(), ...patch });
    expect(r).toEqual({ ok: false, error });
    const before = useAsm.getState().doc;
    expect(ops.loadAssembly({ ...good(), ...patch }, '/x.plovasm')).toBe(false);
    expect(useAsm.getState().doc).toBe(before);
    expect(useStore.getState().message?.text).toBe(`Open failed: ${error}`);
  });

  it('reads a placement written with ten significant digits as the nearest rigid motion', () => {
    const c = Math.cos(Math.PI / 6);
    const s = Math.sin(Math.PI / 6);
    const stored = [0.8660254038, 0.5, 0, 0, -0.5, 0.8660254038, 0, 0, 0, 0, 1, 0, 12.5, -3, 7, 1];
    const r = readAssembly({ ...good(), occurrences: [{ id: 'o1', comp: 'c1', name: 'Pin:1', T: stored }] });
    if (!r.ok) throw new Error(r.error);
    const exact = [c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 12.5, -3, 7, 1];
    const read = r.file.occurrences[0].T;
    read.forEach((v, i) => expect(v).toBeCloseTo(exact[i], 9));
    expect(Math.abs(read[0] * read[0] + read[1] * read[1] - 1)).toBeLessThan(1e-15);
  });

  it('writes compact JSON in key order and reads it back the same', () => {
    const r = readAssembly(good());
    if (!r.ok) throw new Error(r.error);
    const text = assemblyText(r.file);
    expect(
      text.startsWith(
        '{"format":"plovex-assembly","version":1,"name":"Kit","units":"mm","components":[{"id":"c1","name":"Pin","part":{"features":[]}}],"occurrences":[{"id":"o1","comp":"c1","name":"Pin:1","T":[',
      ),
    ).toBe(true);
    expect(text).toContain(
      '"joints":[{"id":"j1","name":"Revolute1","type":"revolute","a":{"occ":"o2","o":[0,0,0],"z":[0,0,1],"x":[1,0,0]},"b":',
    );
    expect(text).not.toContain('\n');
    const again = readAssembly(JSON.parse(text));
    expect(again).toEqual(r);
  });

  it('opens into the store with the document named after its file, clean', () => {
    expect(ops.loadAssembly(good(), '/home/u/Kit Two.PLOVASM')).toBe(true);
    const s = useStore.getState();
    expect([s.docName, s.path, s.dirty]).toEqual(['Kit Two', '/home/u/Kit Two.PLOVASM', false]);
    expect(useAsm.getState().doc!.occurrences.map((o) => o.name)).toEqual(['Pin:1', 'Pin:2']);
  });
});
