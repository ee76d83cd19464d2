// Who takes a key, over the registered environments: real key events through the frame's input
// router, with the sketch environment's open editor running the real editor logic. The first
// table says which environment (or which action of the registry) takes Escape, Enter, Delete, a
// digit and the part's letters in each state; the completeness test holds every registration to
// the contract.
// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { Box3 } from 'three';
import { emptyAsm, useAsm } from '../assembly/state';
import { installFrameListeners } from '../components/frame/frameKeys';
import { openFilters } from '../documents/files/desktop';
import { drawingActions } from '../drawing/actions';
import { useDrawing } from '../drawing/store';
import { formActions, initialForm, useForm } from '../form/store';
import { useMesh } from '../mesh/store';
import { actionForKey, addActions } from '../model/actions';
import { activeEnvironment, environments, offerKey, openOverlay, registerEnvironment } from '../model/input';
import { ENVIRONMENT_IDS, ENVS } from '../model/environmentIds';
import { undoTargetNames, useStore, type StoreState } from '../model/store';
import { ORIGIN_PLANES } from '../model/types';
import { EditorCore } from '../sketch/editor/core';
import { setOpenEditor } from '../sketch/editor/current';
import { sketchKey } from '../sketch/editor/keys';
import { startSketch } from '../sketch/editor/session';
import { composeWorkbench, decomposeWorkbench } from './compose';
import { ENVIRONMENTS } from './environments';

const st = () => useStore.getState();
const initial = st();
const removers: (() => void)[] = [];

beforeEach(() => {
  useStore.setState(initial, true);
  for (const env of ENVIRONMENTS) {
    removers.push(registerEnvironment(env));
    if (env.actions) removers.push(addActions(env.actions));
  }
});
afterEach(() => {
  for (const remove of removers.splice(0)) remove();
  setOpenEditor(null);
  useMesh.setState({ fit: null });
  useDrawing.setState({ sheets: [], active: 0, tool: 'select', pending: null });
});

/** An open sketch whose editor runs the real editor logic, with the tool's first click made. */
function openSketch(tool: StoreState['sketchTool'], clicks: [number, number][] = []): EditorCore {
  startSketch(ORIGIN_PLANES.XY);
  st().setOptions({ snap: { ...st().options.snap, grid: false } });
  const core = new EditorCore();
  core.tol = 1;
  core.wpp = 0.125;
  useStore.setState({ sketchTool: tool });
  for (const p of clicks) core.click(p);
  setOpenEditor({
    op: () => {},
    contextAt: () => ({ busy: false, hasSel: false }) as never,
    worldBounds: () => new Box3(),
    key: (e) => sketchKey(core, e),
    pointer: () => false,
  });
  return core;
}

/**
 * Who takes the key in this state: an overlay, an environment, the registry's action that runs,
 * or nobody (a bound action that cannot run now leaves the key alone).
 */
function taker(key: string): string {
  const e = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
  const took = offerKey(e, st());
  if (took) return took;
  const action = actionForKey({ key, ctrlKey: false, altKey: false, shiftKey: false }, st());
  return action?.enabled(st(), { via: 'key' }) ? action.id : 'nobody';
}

const STATES: Record<string, () => void> = {
  'the model at rest': () => {},
  'the model with a feature selected': () =>
    useStore.setState({ features: [{ id: 'f1', name: 'Body1', type: 'import', path: '/p.step' }], featureSel: 'f1' }),
  'a sketch with a line started': () => void openSketch('line', [[0, 0]]),
  'a sketch at rest': () => void openSketch('select'),
  'a sketch with a line selected': () => {
    openSketch('line', [
      [0, 0],
      [10, 0],
    ]);
    useStore.setState({ sketchTool: 'select', sketchSel: [st().sketch!.entities[0].id] });
  },
  'the mesh waiting for a fit click': () => {
    useStore.setState({ env: 'mesh' });
    useMesh.setState({ fit: 'plane' });
  },
  'the mesh at rest': () => useStore.setState({ env: 'mesh' }),
  'the drawing placing a base view': () => {
    useStore.setState({ env: 'drawing' });
    drawingActions.ensureSheet();
    useDrawing.getState().setTool('base');
  },
  'the drawing at rest': () => {
    useStore.setState({ env: 'drawing' });
    drawingActions.ensureSheet();
  },
  'a form placing its box': () => formActions.start(),
  'a form at rest': () => {
    formActions.start();
    formActions.okTool();
  },
  'the render studio': () => useStore.setState({ env: 'render' }),
  'an assembly at rest': () => useAsm.setState({ doc: { components: [], occurrences: [], joints: [] } }),
  'an assembly in a command': () =>
    useAsm.setState({ doc: { components: [], occurrences: [], joints: [] }, tool: { kind: 'drive' } }),
};

describe("which environment takes Escape, Enter, Delete, digits and the part's letters", () => {
  it.each([
    // state, Escape, Enter, Delete, '5', the part's letters E S F (no environment with keys of
    // its own lets them through: the form, the sketch, the drawing, the studio)
    ['the model at rest', 'selection.clear', 'nobody', 'nobody', 'nobody', 'extrude sketch fillet'],
    [
      'the model with a feature selected',
      'selection.clear',
      'nobody',
      'feature.delete',
      'nobody',
      'extrude sketch fillet',
    ],
    ['a sketch with a line started', 'sketch', 'nobody', 'sketch.delete', 'sketch', 'nobody nobody nobody'],
    ['a sketch at rest', 'sketch', 'nobody', 'sketch.delete', 'nobody', 'nobody nobody nobody'],
    ['a sketch with a line selected', 'sketch', 'nobody', 'sketch', 'nobody', 'nobody nobody nobody'],
    ['the mesh waiting for a fit click', 'mesh', 'nobody', 'nobody', 'nobody', 'extrude sketch fillet'],
    ['the mesh at rest', 'selection.clear', 'nobody', 'nobody', 'nobody', 'extrude sketch fillet'],
    [
      'the drawing placing a base view',
      'drawing',
      'drawing',
      'drawing.deleteSelected',
      'nobody',
      'nobody nobody nobody',
    ],
    ['the drawing at rest', 'drawing.finish', 'nobody', 'drawing.deleteSelected', 'nobody', 'nobody nobody nobody'],
    ['a form placing its box', 'form', 'form', 'form.delete', 'nobody', 'nobody nobody nobody'],
    ['a form at rest', 'form', 'nobody', 'form.delete', 'nobody', 'nobody nobody nobody'],
    ['the render studio', 'studio.finish', 'nobody', 'nobody', 'nobody', 'nobody nobody nobody'],
    // nothing selected: Delete has nothing to delete
    ['an assembly at rest', 'assembly', 'assembly', 'nobody', 'assembly', 'assembly assembly assembly'],
    ['an assembly in a command', 'assembly', 'assembly', 'assembly', 'assembly', 'assembly assembly assembly'],
  ])('%s: Escape %s, Enter %s, Delete %s, a digit %s, E S F %s', (state, escape, enter, del, digit, letters) => {
    const takers: string[] = [];
    for (const key of ['Escape', 'Enter', 'Delete', '5', 'e', 's', 'f']) {
      STATES[state]!();
      takers.push(taker(key));
      // each key from the same state
      useStore.setState(initial, true);
      setOpenEditor(null);
      useMesh.setState({ fit: null });
      useDrawing.setState({ tool: 'select', pending: null });
      useForm.setState(initialForm(), true);
      useAsm.setState(emptyAsm());
    }
    expect([...takers.slice(0, 4), takers.slice(4).join(' ')]).toEqual([escape, enter, del, digit, letters]);
  });

  it('gives an open menu or dialog Escape before the sketch, and the sketch the keys it leaves', () => {
    openSketch('line', [[0, 0]]);
    const closed: string[] = [];
    const close = openOverlay({ key: (e) => e.key === 'Escape' && closed.push('menu') > 0 });
    try {
      expect([taker('Escape'), taker('5')]).toEqual(['overlay', 'sketch']);
      expect(closed).toEqual(['menu']);
    } finally {
      close();
    }
  });

  it('stops a key the environment took before the page and the shortcuts see it', () => {
    const remove = installFrameListeners(window);
    const seen: string[] = [];
    const later = (e: KeyboardEvent) => seen.push(e.key);
    window.addEventListener('keydown', later);
    try {
      useStore.setState({ env: 'mesh' });
      useMesh.setState({ fit: 'plane' });
      const e = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
      document.body.dispatchEvent(e);
      expect([useMesh.getState().fit, e.defaultPrevented, seen]).toEqual([null, true, []]);
      // nothing to take: the key goes on to the registry and the page
      document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
      expect(seen).toEqual(['Escape']);
    } finally {
      window.removeEventListener('keydown', later);
      remove();
    }
  });
});

describe('the registered environments', () => {
  afterEach(decomposeWorkbench);

  it('cover every environment, and each environment the store can show is where the workbench is there', () => {
    expect(ENVIRONMENTS.map((e) => e.id).sort()).toEqual([...ENVIRONMENT_IDS].sort());
    for (const env of ENVS) {
      const state = { ...initial, env } as StoreState;
      expect([env, activeEnvironment(state)?.id]).toEqual([env, env]);
    }
  });

  it('each owns a state of its own, the editors take keys, and they bring distinct histories and document shares', () => {
    // part modelling and sheet metal leave every key to the registry
    const keysOfRegistry = new Set(['model', 'sheet']);
    expect(new Set(ENVIRONMENTS.map((e) => e.id)).size).toBe(ENVIRONMENTS.length);
    const ownState: Record<string, Partial<StoreState>> = { sketch: { mode: 'sketch' }, assembly: { env: 'model' } };
    for (const env of ENVIRONMENTS) {
      // the assembly's own state is an open assembly at its top level, in its own store
      if (env.id === 'assembly') useAsm.setState({ doc: { components: [], occurrences: [], joints: [] } });
      const state = { ...initial, env: env.id, ...ownState[env.id] } as StoreState;
      expect([env.id, activeEnvironment(state)?.id, typeof env.key]).toEqual([
        env.id,
        env.id,
        keysOfRegistry.has(env.id) ? 'undefined' : 'function',
      ]);
      useAsm.setState({ doc: null });
    }
    const undo = ENVIRONMENTS.flatMap((e) => (e.undoTarget ? [e.undoTarget.name] : []));
    const parts = ENVIRONMENTS.flatMap((e) => (e.documentPart ? [e.documentPart.name] : []));
    expect(new Set(undo).size).toBe(undo.length);
    expect(new Set(parts).size).toBe(parts.length);
  });

  it('offer their own kinds of file in the Open dialog as it always read, and leave Save to the part while one is open', () => {
    const kinds = ENVIRONMENTS.flatMap((e) => (e.opens ? [e.opens] : []));
    expect(new Set(kinds.map((k) => k.format)).size).toBe(kinds.length);
    expect(openFilters(kinds)).toEqual([
      { name: 'Plovex Part, Assembly or Inventor file', extensions: ['plovex', 'plovasm', 'ipt', 'iam', 'IPT', 'IAM'] },
      { name: 'Plovex Part', extensions: ['plovex'] },
      { name: 'Plovex Assembly', extensions: ['plovasm'] },
    ]);
    expect(ENVIRONMENTS.filter((e) => e.save?.(false)).map((e) => e.id)).toEqual([]);
  });

  it('are registered by the composition root with their histories, in their order', () => {
    for (const remove of removers.splice(0)) remove();
    composeWorkbench({ environments: ENVIRONMENTS });
    expect(environments()).toEqual(ENVIRONMENTS);
    const undo = ENVIRONMENTS.flatMap((e) => (e.undoTarget ? [e.undoTarget.name] : []));
    expect(undoTargetNames()).toEqual([...undo, 'sketch3dDraft']);
  });
});
