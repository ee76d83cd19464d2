// The rebuild client on a scripted service: every rebuild waits until the test answers it, so the
// tests decide what arrives when. Each imported part stands for one body keyed by its feature id.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { FeatureStatus, RebuildResult } from '../model/report';
import { part, resetStore } from '../model/testing/storeFixtures';
import { useStore, type StoreState } from '../model/store';
import type { Feature, SketchFeature, V3, WorkAxisFeature } from '../model/types';
import type { Command } from '../model/session';
import { emptyMesh } from './reply';
import type { RebuildCall } from './api';
import { runKey } from '../model/actions';
import { setRebuildGate, startRebuilder } from './rebuilder';

interface Call {
  list: Feature[];
  call?: RebuildCall;
  answer(result: RebuildResult): Promise<void>;
  fail(text: string): Promise<void>;
}

let calls: Call[];
let stop: () => void;

const flush = () => new Promise((r) => setTimeout(r, 0));

function scriptedRebuild(list: readonly Feature[], call?: RebuildCall): Promise<RebuildResult> {
  return new Promise((resolve, reject) => {
    calls.push({
      list: [...list],
      call,
      answer: async (r) => {
        resolve(r);
        await flush();
      },
      fail: async (text) => {
        reject(new Error(text));
        await flush();
      },
    });
  });
}

/** The service's answer for a list: every feature fine, one body per imported part. */
function answerFor(list: readonly Feature[], statuses: Partial<Record<string, Partial<FeatureStatus>>> = {}) {
  const bodies = list
    .filter((f) => f.type === 'import')
    .map((f) => ({ volume: 1, area: 1, cog: [], bbox: [], key: f.id }));
  return {
    features: list.map((f) => ({ id: f.id, ok: true, ...statuses[f.id] })),
    bodies,
    meshes: bodies.map(() => emptyMesh()),
  };
}

const st = () => useStore.getState();
const set = (patch: Partial<StoreState>) => useStore.setState(patch);
const ids = (list: readonly Feature[]) => list.map((f) => f.id);
const lastCall = () => calls[calls.length - 1];
/** Answers the newest rebuild as the service would. */
const answerLast = (statuses?: Parameters<typeof answerFor>[1]) =>
  lastCall().answer(answerFor(lastCall().list, statuses));

const fillet = (id = 'fl'): Feature => ({ id, name: 'Fillet1', type: 'fillet', radius: 1, edges: [] });
const commandOf = (draft: Feature, extra: Partial<Command> = {}): Command =>
  ({ kind: draft.type, draft, pick: 'edge', ...extra }) as Command;

beforeEach(async () => {
  resetStore();
  calls = [];
  stop = startRebuilder(scriptedRebuild);
  // at start it builds the empty part at once
  expect(calls).toHaveLength(1);
  await answerLast();
});

afterEach(() => {
  stop();
  setRebuildGate(null);
});

describe('one rebuild in flight, the newest waiting', () => {
  it('builds 10 edits made during a rebuild as one more rebuild, of the newest state', async () => {
    st().commit([part(1)]);
    expect(calls).toHaveLength(2);
    expect(st().rebuilding).toBe(true);
    for (let i = 2; i <= 11; i++) st().commit([...st().features, part(i)]);
    expect(calls).toHaveLength(2);
    await answerLast();
    expect(calls).toHaveLength(3);
    expect(ids(lastCall().list)).toEqual(ids(st().features));
    expect(lastCall().list).toHaveLength(11);
    await answerLast();
    expect(calls).toHaveLength(3);
    expect(st().rebuilding).toBe(false);
    expect(st().result?.bodies).toHaveLength(11);
  });

  it('aborts the rebuild a newer state supersedes, drops its answer and builds the newest', async () => {
    st().commit([part(1)]);
    const superseded = lastCall();
    st().commit([part(1), part(2)]);
    await flush();
    expect(superseded.call?.signal?.aborted).toBe(true);
    expect(superseded.call?.lane).toMatch(/^part:/);
    // the service answers it anyway (it had finished): that answer is not the wanted state
    await superseded.answer(answerFor(superseded.list));
    expect(st().result?.bodies).toHaveLength(0);
    expect(calls).toHaveLength(3);
    expect(ids(lastCall().list)).toEqual(['f1', 'f2']);
    expect(lastCall().call?.lane).toBe(superseded.call?.lane);
    await answerLast();
    expect(st().result?.bodies).toHaveLength(2);
    expect(lastCall().call?.signal?.aborted).toBe(false);
  });

  it('rebuilds the state of an aborted rebuild when an edit later goes back to it', async () => {
    st().commit([part(1)]);
    const first = lastCall();
    st().commit([part(1), part(2)]);
    await flush();
    st().undo(); // back to the state whose rebuild was just aborted
    await first.fail('the call was cancelled: its client went away');
    expect(st().rebuilding).toBe(true);
    expect(ids(lastCall().list)).toEqual(['f1']);
    expect(calls).toHaveLength(3);
    await answerLast();
    expect(st().result?.bodies).toHaveLength(1);
    expect(st().message).toBeNull();
  });

  it('leaves nothing pending when an edit goes back to the state being built', async () => {
    st().commit([part(1)]);
    st().commit([part(1), part(2)]);
    expect(calls).toHaveLength(2);
    await answerLast();
    expect(calls).toHaveLength(3); // the two-part state
    st().undo(); // back to one part, while the two-part state builds
    st().redo(); // and forth to the state in flight
    await answerLast();
    expect(calls).toHaveLength(3);
    expect(st().rebuilding).toBe(false);
  });

  it('builds the draft of a running command after the active features, and only once it has its pick', async () => {
    const sketch: Feature = {
      id: 's',
      name: 'Sketch1',
      type: 'sketch',
      plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
      sketch: { points: [], entities: [], constraints: [] },
      geom: [],
      regions: [],
    };
    st().commit([sketch, part(1)]);
    await answerLast();
    const extrude: Feature = {
      id: 'x',
      name: 'Extrusion1',
      type: 'extrude',
      sketch: 's',
      regions: [],
      distance: 10,
      distance2: 0,
      direction: 'one',
      through: false,
      reverse: false,
      operation: 'new',
    };
    set({ command: commandOf(extrude, { pick: 'region' }) });
    expect(calls).toHaveLength(2); // no profile picked: nothing new to build
    set({ command: commandOf({ ...extrude, regions: [0] }) });
    expect(ids(lastCall().list)).toEqual(['s', 'f1', 'x']);
    await answerLast();
    expect(st().previewing).toBe(true);
  });
});

describe('what never rebuilds', () => {
  const axis: WorkAxisFeature = { id: 'ax', name: 'WorkAxis1', type: 'workAxis', origin: [0, 0, 0], dir: [1, 0, 0] };
  const sketch: SketchFeature = {
    id: 's',
    name: 'Sketch1',
    type: 'sketch',
    plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
    sketch: { points: [{ id: 'o', x: 0, y: 0 }], entities: [], constraints: [] },
    geom: [],
    regions: [],
  };

  it('hiding a feature or editing the editable sketch data', async () => {
    st().commit([part(1), sketch, axis]);
    await answerLast();
    const before = calls.length;
    set({ features: [part(1), { ...sketch, hidden: true }, { ...axis, hidden: true }] });
    set({
      features: [
        part(1),
        { ...sketch, hidden: true, sketch: { ...sketch.sketch, points: [{ id: 'o', x: 5, y: 5 }] } },
        { ...axis, hidden: true },
      ],
    });
    expect(calls).toHaveLength(before);
    // what the kernel reads of the sketch does rebuild
    set({ features: [part(1), { ...sketch, geom: [{ id: 'p', k: 'point', a: [1, 1] }] }, axis] });
    expect(calls).toHaveLength(before + 1);
  });
});

describe('hidden bodies follow their keys', () => {
  beforeEach(async () => {
    st().commit([part(1), part(2), part(3)]);
    await answerLast();
    st().toggleBody(1); // body 2 of 3, key f2
  });

  it('keeps the same body hidden when a body is inserted in front of it', async () => {
    st().commit([part(1), part(9), part(2), part(3)]);
    await answerLast();
    expect(st().hiddenBodies).toEqual([2]);
    expect(st().result?.bodies[2].key).toBe('f2');
  });

  it('leaves the hidden list as it is when a body has no key', async () => {
    st().commit([part(1), part(9), part(2), part(3)]);
    const result: RebuildResult = answerFor(lastCall().list);
    delete result.bodies[0].key;
    await lastCall().answer(result);
    expect(st().hiddenBodies).toEqual([1]);
  });
});

describe('messages', () => {
  it.each<[string, Parameters<typeof answerFor>[1], string | null]>([
    ['a failing feature by its name', { f2: { ok: false, error: 'no body to cut' } }, 'Body2: no body to cut'],
    ['the first of several', { f2: { ok: false, error: 'a' }, f3: { ok: false, error: 'b' } }, 'Body2: a'],
    ['"Feature" for a status without a feature', { zz: { ok: false, error: 'lost' } }, null],
  ])('shows %s', async (_, statuses, text) => {
    st().commit([part(1), part(2), part(3)]);
    const result = answerFor(lastCall().list, statuses);
    if (statuses?.zz) result.features.unshift({ id: 'zz', ok: false, error: 'lost' });
    await lastCall().answer(result);
    expect(st().message).toEqual({ text: text ?? 'Feature: lost', level: 'error' });
  });

  it("shows nothing for the running command's failing draft", async () => {
    st().commit([part(1)]);
    await answerLast();
    set({ command: commandOf(fillet()) });
    await answerLast({ fl: { ok: false, error: 'radius too large' } });
    expect(st().message).toBeNull();
  });

  it('clears the feature error it showed once the part builds cleanly', async () => {
    st().commit([part(1), part(2)]);
    await answerLast({ f1: { ok: false, error: 'file not found' } });
    expect(st().message?.text).toBe('Body1: file not found');
    st().undo();
    await answerLast();
    expect(st().message).toBeNull();
  });

  it.each<[string, 'info' | 'error']>([
    ['Saved Part1', 'info'],
    ['Create a sketch first', 'error'],
    ['Save failed: /tmp/a.plovex: Permission denied', 'error'],
    ['Open failed: document error: unexpected end', 'error'],
  ])('leaves "%s" (%s), which it did not show, after a clean build', async (text, level) => {
    st().commit([part(1)]);
    await answerLast({ f1: { ok: false, error: 'file not found' } });
    st().toast(text, level);
    st().commit([part(2)]);
    await answerLast();
    expect(st().message).toEqual({ text, level });
  });

  it("lets the Delete key's message stand over the failure it causes, and tells the failure once it is gone", async () => {
    st().commit([part(1), part(2)]);
    await answerLast();
    st().selectFeature('f1');
    expect(runKey('Delete').ran).toBe(true);
    await answerLast({ f2: { ok: false, error: 'no body to cut' } });
    expect(st().message).toEqual({ text: 'Deleted Body1  ·  Ctrl+Z brings it back', level: 'info' });
    set({ message: null }); // its time is up
    expect(st().message).toEqual({ text: 'Body2: no body to cut', level: 'error' });
  });

  it('tells nothing later when the edit is undone before its message goes', async () => {
    st().commit([part(1), part(2)]);
    await answerLast();
    st().selectFeature('f1');
    runKey('Delete');
    await answerLast({ f2: { ok: false, error: 'no body to cut' } });
    st().undo();
    await answerLast();
    set({ message: null });
    expect(st().message).toBeNull();
  });

  it('does not wait for an info message shown before the edit', async () => {
    st().commit([part(1)]);
    await answerLast();
    st().toast('Saved Part1');
    st().commit([part(1), part(2)]);
    await answerLast({ f2: { ok: false, error: 'no body to cut' } });
    expect(st().message).toEqual({ text: 'Body2: no body to cut', level: 'error' });
  });

  it('shows a failed rebuild as a kernel error, keeps the result and does not retry the same state', async () => {
    st().commit([part(1)]);
    await answerLast();
    const result = st().result;
    st().commit([part(1), part(2)]);
    await lastCall().fail('document error: bad key at 1:9');
    expect(st().message).toEqual({ text: 'Kernel error: document error: bad key at 1:9', level: 'error' });
    expect(st().result).toBe(result);
    expect(st().rebuilding).toBe(false);
    const before = calls.length;
    set({ features: [...st().features] }); // the same state again
    expect(calls).toHaveLength(before);
    st().commit([part(3)]);
    expect(calls).toHaveLength(before + 1);
    await answerLast();
    expect(st().message).toBeNull(); // its own kernel error goes with the next clean build
  });
});

describe('the gate', () => {
  it('starts no rebuild while closed, and rebuilds the unchanged state when it opens', async () => {
    st().commit([part(1)]);
    await answerLast();
    const before = calls.length;
    setRebuildGate(() => true);
    st().commit([part(1), part(2)]);
    st().undo(); // back to the state last built
    expect(calls).toHaveLength(before);
    setRebuildGate(null);
    expect(calls).toHaveLength(before + 1);
    expect(ids(lastCall().list)).toEqual(['f1']);
  });

  it('drops an answer that arrives while closed, which then does not count as built', async () => {
    st().commit([part(1)]);
    let shown = false;
    setRebuildGate(() => shown);
    shown = true; // an assembly is shown while the part builds
    const assemblyResult = st().result;
    await answerLast();
    expect(st().result).toBe(assemblyResult);
    expect(st().rebuilding).toBe(false);
    const before = calls.length;
    shown = false;
    set({ features: [...st().features] }); // any change of the same state
    expect(calls).toHaveLength(before + 1);
    await answerLast();
    expect(st().result?.bodies).toHaveLength(1);
  });

  it('drops a base answer that arrives while closed', async () => {
    st().commit([part(1)]);
    await answerLast();
    let shown = false;
    setRebuildGate(() => shown);
    set({ command: commandOf(fillet()) });
    const [partCall, baseCall] = calls.slice(-2);
    expect(ids(baseCall.list)).toEqual(['f1']);
    shown = true;
    await baseCall.answer(answerFor(baseCall.list));
    await partCall.answer(answerFor(partCall.list));
    expect(st().baseMeshes).toBeNull();
  });
});

describe('the base rebuild', () => {
  beforeEach(async () => {
    st().commit([part(1), part(2)]);
    await answerLast();
  });

  it("holds the meshes of the part without a fillet's draft, cleared when another command starts", async () => {
    set({ command: commandOf(fillet()) });
    expect(calls.slice(-2).map((c) => ids(c.list))).toEqual([
      ['f1', 'f2', 'fl'],
      ['f1', 'f2'],
    ]);
    const base = answerFor([part(1), part(2)]);
    await calls[calls.length - 1].answer(base);
    expect(st().baseMeshes).toBe(base.meshes);
    // a new radius rebuilds the preview, not the base
    const count = calls.length;
    set({ command: commandOf({ ...fillet(), radius: 2 } as Feature) });
    expect(calls).toHaveLength(count);
    set({ command: commandOf(part(7), { kind: 'extrude' }) });
    expect(st().baseMeshes).toBeNull();
  });

  it('drops a base answer for a command that has ended, and builds the base of the one running', async () => {
    set({ command: commandOf(fillet('a')) });
    const first = lastCall();
    set({ command: null });
    set({ command: commandOf(fillet('b')) }); // arrives while the first base rebuild runs
    await first.answer(answerFor(first.list));
    expect(st().baseMeshes).toBeNull();
    const again = lastCall();
    expect(ids(again.list)).toEqual(['f1', 'f2']);
    await again.answer(answerFor(again.list));
    expect(st().baseMeshes).toHaveLength(2);
  });
});

describe('another document', () => {
  it('drops an answer for the document that was active before, and builds the new one', async () => {
    st().commit([part(1)]);
    const old = lastCall();
    st().newDocument();
    // the new document's empty list was built before: it is still built again for this document
    await old.answer(answerFor(old.list));
    expect(st().result).toBeNull();
    expect(ids(lastCall().list)).toEqual([]);
    await answerLast();
    expect(st().result?.bodies).toEqual([]);
  });
});

describe('follow-ups', () => {
  const onFace: SketchFeature = {
    id: 's',
    name: 'Sketch1',
    type: 'sketch',
    plane: { origin: [0, 0, 10], xDir: [1, 0, 0], normal: [0, 0, 1] },
    attach: { point: [2, 2, 10], normal: [0, 0, 1] },
    sketch: { points: [], entities: [], constraints: [] },
    geom: [],
    regions: [],
  };

  const edgeAxis: WorkAxisFeature = {
    id: 'ax',
    name: 'WorkAxis1',
    type: 'workAxis',
    origin: [0, 0, 0],
    dir: [1, 0, 0],
    refs: [
      { kind: 'line', origin: [0, 0, 0], dir: [1, 0, 0], src: { el: 'edge', body: 0, p: [3, 0, 0], d: [1, 0, 0] } },
    ],
  };
  /** A model edge along x through `o`, as the kernel reports it. */
  const edgeAt = (o: V3) => [1, ...o, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0];

  it.each<[string, Feature, Parameters<typeof answerFor>[1], Parameters<typeof answerFor>[1], (f: Feature) => unknown]>(
    [
      [
        'a sketch on a face follows its face',
        onFace,
        { s: { planeOrigin: [0, 0, 12], attachPoint: [2, 2, 12] } },
        { s: { planeOrigin: [0, 0, 12 + 5e-5], attachPoint: [2, 2, 12] } },
        (f) => f.type === 'sketch' && [f.plane.origin, f.attach?.point],
      ],
      [
        'a work axis follows its model edge',
        edgeAxis,
        { ax: { refs: [edgeAt([0, 2, 0])] } },
        { ax: { refs: [edgeAt([0, 2, 0])] } },
        (f) => f.type === 'workAxis' && f.origin,
      ],
    ],
  )('%s without an undo step, keeping redo, and stops once nothing moves', async (_, feature, found, again, where) => {
    st().commit([part(1), feature]);
    st().commit([part(1), feature, part(2)]);
    st().undo(); // back to the state in flight, with one redo step
    const { past, future } = st();
    set({ dirty: false });
    const start = calls.length;
    await answerLast(found);
    expect(where(st().features[1])).not.toEqual(where(feature));
    expect(st().dirty).toBe(true);
    expect(st().past).toBe(past);
    expect(st().future).toBe(future);
    // the moved feature rebuilds once; found again where it now stands, nothing more moves
    expect(calls).toHaveLength(start + 1);
    const moved = st().features;
    await answerLast(again);
    expect(st().features).toBe(moved);
    expect(calls).toHaveLength(start + 1);
    expect(st().rebuilding).toBe(false);
  });

  it('leaves work geometry alone while a command runs', async () => {
    st().commit([part(1), edgeAxis]);
    await answerLast();
    set({ command: commandOf(fillet()) });
    const partCall = calls[calls.length - 2];
    await partCall.answer(answerFor(partCall.list, { ax: { refs: [edgeAt([0, 2, 0])] } }));
    expect(st().features[1]).toBe(edgeAxis);
  });
});

describe('looks of an older file', () => {
  // an older file names each body's look by the body's index; the parts here are keyed f1, f2, f3,
  // and the fillet adds no body, so a build without it still has both bodies, keyed
  const looks = { '0': 'brass', '1': 'glass' };

  beforeEach(() => {
    st().commit([part(1), part(2), fillet()]);
    set({ appearances: looks, dirty: false });
  });

  it('moves onto body keys when the full model builds, without counting as a change', async () => {
    await answerLast();
    expect(st().appearances).toEqual({ f1: 'brass', f2: 'glass' });
    expect(st().dirty).toBe(false);
  });

  it('stays while a body has no key', async () => {
    const result: RebuildResult = answerFor(lastCall().list);
    delete result.bodies[1].key;
    await lastCall().answer(result);
    expect(st().appearances).toBe(looks);
  });

  it('stays whole while a failed feature leaves an index without its body, and moves once it is back', async () => {
    const result = answerFor(lastCall().list, { f2: { ok: false, error: 'file not found' } });
    result.bodies.pop();
    result.meshes.pop();
    await lastCall().answer(result);
    expect(st().appearances).toEqual({ '0': 'brass', '1': 'glass' });
    st().commit([part(1), part(2), part(3)]);
    await answerLast();
    expect(st().appearances).toEqual({ f1: 'brass', f2: 'glass' });
  });

  it.each<[string, () => void]>([
    ['a command runs', () => set({ command: commandOf(fillet('g')) })],
    ['the timeline marker stands before the end', () => st().setMarker(2)],
  ])('stays while %s, which builds less than the full model', async (_, start) => {
    await answerLast();
    set({ appearances: looks });
    const before = calls.length;
    start();
    // the part rebuild starts first; a command's base rebuild follows it
    const call = calls[before];
    await call.answer(answerFor(call.list));
    expect(st().result?.bodies.map((b) => b.key)).toEqual(['f1', 'f2']);
    expect(st().appearances).toBe(looks);
  });
});
