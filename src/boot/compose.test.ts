// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { kernelDoc } from '../kernel/api';
import { sketchFollowers } from '../model/relink';
import { undoTargetNames, useStore } from '../model/store';
import { docUnit } from '../model/units';
import type { Feature } from '../model/types';
import { mayClose } from './closeGuard';
import { composeWorkbench, decomposeWorkbench, installed } from './compose';

const st = () => useStore.getState();
const initial = st();
const meshSolid: Feature = { id: 'f1', name: 'MeshSolid1', type: 'meshSolid', mesh: 'm1' };
const meshesSent = () => (JSON.parse(kernelDoc([meshSolid])) as { meshes: { id: string }[] }).meshes.map((m) => m.id);
const question = vi.fn(async () => true);

afterEach(() => {
  decomposeWorkbench();
  useStore.setState(initial, true);
  localStorage.clear();
  question.mockClear();
  vi.useRealTimers();
});

/** What the workbench does that only an installed hook or subscriber makes happen. */
async function observe() {
  vi.useFakeTimers();
  useStore.setState({ dirty: true, units: 'in' });
  await mayClose(question);
  const asked = question.mock.calls.length > 0;
  st().setOptions({ invertZoom: true });
  st().toast('Saved');
  vi.advanceTimersByTime(4000);
  return {
    asked,
    unit: docUnit(),
    undoTargets: undoTargetNames(),
    persisted: localStorage.getItem('plovex.options') !== null,
    toastCleared: st().message === null,
  };
}

describe('composeWorkbench', () => {
  // importing installs nothing, so that the composition root is the only place anything is
  // installed: this table runs first, before any test composed the workbench
  it.each([
    ['before it is composed', () => {}],
    [
      'once taken apart',
      () => {
        composeWorkbench({
          sketchFollowers: { followProjected3d: () => null },
          meshProvider: (ids) => ids.map((id) => ({ id, positions: [], indices: [] })),
        });
        decomposeWorkbench();
      },
    ],
  ])('leaves nothing installed %s', async (_, before) => {
    before();
    expect(installed()).toEqual([]);
    expect(sketchFollowers.followProjected3d).toBeUndefined();
    expect(meshesSent()).toEqual([]);
    expect(await observe()).toEqual({
      asked: false,
      unit: 'mm',
      undoTargets: [],
      persisted: false,
      toastCleared: false,
    });
  });

  it('installs every hook, undo target and subscriber once', async () => {
    composeWorkbench();
    composeWorkbench(); // a second call adds nothing
    expect(installed()).toEqual([
      'sketchHooks',
      'sketchFollowers',
      'meshProvider',
      'unsavedDocuments',
      'unitSource',
      'fileOperations',
      'pageDialogs',
      'environment:sketch',
      'documentParts',
      'tabLabels',
      'undo:sketch',
      'undo:sketch3dDraft',
      'environmentSwitch',
      'persistence',
      'toastTimer',
    ]);
    expect(await observe()).toEqual({
      asked: true,
      unit: 'in',
      undoTargets: ['sketch', 'sketch3dDraft'],
      persisted: true,
      toastCleared: true,
    });
    expect(question).toHaveBeenCalledWith(
      'Part1 has unsaved changes.\n\nClose Plovex and lose them?',
      expect.anything(),
    );
    expect(meshesSent()).toEqual([]); // no mesh bodies before the mesh store exists
  });

  it('wires the parts it is given in place of the defaults', async () => {
    const calls: string[] = [];
    const followProjected3d = () => null;
    composeWorkbench({
      sketchHooks: { finish: () => calls.push('finish'), undo: () => calls.push('undo') },
      sketchFollowers: { followProjected3d },
      meshProvider: (ids) => ids.map((id) => ({ id, positions: [0, 0, 0], indices: [0, 0, 0] })),
      unsavedDocuments: () => ['Lid'],
    });
    useStore.setState({ mode: 'sketch' });
    st().undo();
    st().setEnv('drawing');
    expect(calls).toEqual(['undo', 'finish']);
    expect(sketchFollowers.followProjected3d).toBe(followProjected3d);
    expect(meshesSent()).toEqual(['m1']);
    await mayClose(question);
    expect(question).toHaveBeenCalledWith('Lid has unsaved changes.\n\nClose Plovex and lose them?', expect.anything());
  });
});
