// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { addActions, runKey } from '../model/actions';
import { offerKey, registerEnvironment } from '../model/input';
import { formHooks, registerUndoTarget, useStore } from '../model/store';
import { part, resetStore } from '../model/testing/storeFixtures';
import type { FormFeature } from '../model/types';
import { edgeMap } from './cage';
import { formEnvironment, formUndoTarget } from './environment';
import { followPartStore, formActions, initialForm, useForm } from './store';

let stop = () => {};
let unregister: (() => void)[] = [];

beforeEach(() => {
  resetStore();
  useForm.setState(initialForm(), true);
  stop = followPartStore(formHooks);
  unregister = [
    registerEnvironment(formEnvironment),
    addActions(formEnvironment.actions!),
    registerUndoTarget(formUndoTarget),
  ];
});
afterEach(() => {
  stop();
  for (const undo of unregister) undo();
  resetStore();
});

const forms = () => useStore.getState().features.filter((f): f is FormFeature => f.type === 'form');
const message = () => useStore.getState().message?.text;
/**
 * A key press in the order the frame's input router offers it: to the active environment, then
 * to the registry's shortcuts; answers whether anyone took it.
 */
function key(init: KeyboardEventInit): boolean {
  const e = new KeyboardEvent('keydown', init);
  if (offerKey(e, useStore.getState())) return true;
  return runKey({ key: e.key, code: e.code, ctrlKey: e.ctrlKey, altKey: e.altKey, shiftKey: e.shiftKey }).ran;
}

describe('opening and finishing', () => {
  it('places the default box and commits it under the next free name as one undo step', () => {
    useStore.getState().commit([{ ...part(1), name: 'Form2' }]);
    const steps = useStore.getState().past.length;
    formActions.start();
    expect(useStore.getState().env).toBe('form');
    expect(useForm.getState().tool?.kind).toBe('prim');
    formActions.finish();
    const [f] = forms();
    expect(f.name).toBe('Form1');
    expect(f.verts.length).toBe(26);
    expect(f.faces.length).toBe(24);
    expect(f).not.toHaveProperty('creases');
    expect(f).not.toHaveProperty('symmetry');
    expect(f.frame).toEqual({ origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 1, 0] });
    expect(useStore.getState().past.length).toBe(steps + 1);
    expect(useStore.getState().env).toBe('model');
    expect(useForm.getState().active).toBe(false);
    // Form1 is taken now and Form2 by the import: the next is Form3
    formActions.start();
    formActions.finish();
    expect(forms().map((x) => x.name)).toEqual(['Form1', 'Form3']);
  });

  it('keeps five decimals of every coordinate', () => {
    formActions.start();
    formActions.okTool();
    const base = useForm.getState().cage;
    formActions.moveTo(base, new Map([[0, [10.1234567, -3.000004, 2]]]), true);
    formActions.finish();
    expect(forms()[0].verts[0]).toEqual([10.12346, -3, 2]);
  });

  it('inserts a new form at the end-of-part marker and moves the marker past it', () => {
    useStore.getState().commit([part(1), part(2), part(3), part(4)]);
    useStore.getState().setMarker(2);
    formActions.start();
    formActions.finish();
    expect(useStore.getState().features.map((f) => f.type)).toEqual(['import', 'import', 'form', 'import', 'import']);
    expect(useStore.getState().marker).toBe(3);
  });

  it.each([
    [false, 'Nothing was created'],
    [true, 'The form has no faces left - it was not changed'],
  ])('commits nothing without faces (editing: %s)', (editing, text) => {
    if (editing) {
      formActions.start();
      formActions.finish();
      formActions.edit(forms()[0].id);
      formActions.selectAll();
      formActions.deleteSel();
    } else {
      formActions.start();
      formActions.cancelTool();
    }
    const before = useStore.getState().features;
    formActions.finish();
    expect(useStore.getState().features).toBe(before);
    expect(message()).toBe(text);
  });

  it('edits a stored form in place, keeping its suppression and restoring the marker', () => {
    formActions.start();
    formActions.finish();
    useStore.getState().commit([...useStore.getState().features, part(9)]);
    const id = forms()[0].id;
    useStore.getState().commit(useStore.getState().features.map((f) => (f.id === id ? { ...f, suppressed: true } : f)));
    formHooks.edit?.(id);
    expect(useStore.getState().marker).toBe(0);
    expect(useForm.getState().cage.faces.length).toBe(24);
    formActions.selectAll();
    formActions.deleteSel();
    formActions.startPrim('torus');
    formActions.finish();
    const f = forms()[0];
    expect(f.id).toBe(id);
    expect(f.suppressed).toBe(true);
    expect(f.faces.length).toBe(32);
    expect(useStore.getState().marker).toBeNull();
  });

  it('drops faces and creases that name a missing vertex when a stored form is edited', () => {
    const bad: FormFeature = {
      id: 'x',
      name: 'Form1',
      type: 'form',
      verts: [
        [0, 0, 0],
        [1, 0, 0],
        [0, 1, 0],
      ],
      faces: [
        [0, 1, 2],
        [0, 1, 7],
      ],
      creases: [[0, 9]],
    };
    useStore.getState().commit([bad]);
    formActions.edit('x');
    expect(useForm.getState().cage.faces).toEqual([[0, 1, 2]]);
    expect(useForm.getState().cage.creases).toEqual([]);
    expect(useStore.getState().message?.level).toBe('error');
  });
});

describe('history', () => {
  it('undoes and redoes placements and keeps the 200 newest steps', () => {
    formActions.start();
    formActions.okTool();
    expect(useForm.getState().hist.length).toBe(1);
    formActions.undo();
    expect(useForm.getState().cage.faces.length).toBe(0);
    formActions.redo();
    expect(useForm.getState().cage.faces.length).toBe(24);
    const base = useForm.getState().cage;
    for (let i = 1; i <= 201; i++) formActions.moveTo(base, new Map([[0, [i, 0, 0]]]), true);
    const hist = useForm.getState().hist;
    expect(hist.length).toBe(200);
    // the oldest step left is the cage after the 1st move: the empty cage and the box are gone
    expect(hist[0].cage.verts[0]).toEqual([1, 0, 0]);
  });

  it('takes the keys of the form: Ctrl+Z, Ctrl+Shift+Z, Alt+1 by position, Escape in steps', () => {
    formActions.start();
    expect(key({ key: 'Escape' })).toBe(true);
    expect(useForm.getState().tool).toBeNull();
    formActions.startPrim('box');
    expect(key({ key: 'Enter' })).toBe(true);
    expect(useForm.getState().cage.faces.length).toBe(24);
    expect(key({ key: 'z', ctrlKey: true })).toBe(true);
    expect(useForm.getState().cage.faces.length).toBe(0);
    expect(key({ key: 'Z', ctrlKey: true, shiftKey: true })).toBe(true);
    expect(useForm.getState().cage.faces.length).toBe(24);
    expect(key({ key: '&', code: 'Digit1', altKey: true })).toBe(true);
    expect(useForm.getState().display).toBe('box');
    formActions.selectAll();
    expect(key({ key: 'Escape' })).toBe(true);
    expect(useForm.getState().sel.faces).toEqual([]);
    expect(key({ key: 'Escape' })).toBe(true);
    expect(message()).toBe('Click Finish Form to leave the form');
    expect(formEnvironment.undoTarget?.active(useStore.getState())).toBe(true);
  });
});

describe('the environment switch', () => {
  it('finishes the open form when the part leaves the form environment', () => {
    formActions.start();
    useStore.getState().setEnv('model');
    expect(forms().length).toBe(1);
    expect(useForm.getState().active).toBe(false);
  });

  it('drops the open form when a new document replaces the features', () => {
    formActions.start();
    useStore.getState().newDocument();
    expect(forms().length).toBe(0);
    expect(useForm.getState().active).toBe(false);
  });

  it('refuses to delete nothing with its message', () => {
    formActions.start();
    formActions.okTool();
    formActions.deleteSel();
    expect(message()).toBe('Select vertices, edges or faces to delete');
    expect(useForm.getState().cage.faces.length).toBe(24);
  });
});

describe('Edit Form operations', () => {
  const openBox = () => {
    formActions.start();
    formActions.okTool();
  };
  const pick = (sel: Partial<ReturnType<typeof useForm.getState>['sel']>) =>
    formActions.select({ verts: [], edges: [], faces: [], ...sel }, 'set');

  it.each([
    ['deleteSel', () => formActions.deleteSel(), 'Select vertices, edges or faces to delete'],
    ['insertEdge', () => formActions.insertEdge(), 'Select an edge: a new edge loop is inserted across it'],
    ['subdivide', () => formActions.subdivide(), 'Select faces to subdivide'],
    ['fillHole', () => formActions.fillHole(), 'Select an open edge (or vertex) of the hole to fill'],
    ['bridge', () => formActions.bridge(), 'Select two runs of open edges with the same number of edges'],
    ['weld', () => formActions.weld(), 'Select two or more vertices to weld'],
    ['crease', () => formActions.crease(true), 'Select edges to crease'],
    ['uncrease', () => formActions.crease(false), 'Select edges to uncrease'],
    ['flatten', () => formActions.flatten(), 'Select faces or three or more vertices to flatten'],
  ])('%s with nothing fitting picked refuses and changes nothing', (_, run, text) => {
    openBox();
    const before = useForm.getState();
    run();
    expect(message()).toBe(text);
    expect(useStore.getState().message?.level).toBe('error');
    expect(useForm.getState().cage).toBe(before.cage);
    expect(useForm.getState().hist.length).toBe(before.hist.length);
  });

  it('subdivides a face and its mirror image with Mirror X on, as one undo step', () => {
    openBox();
    formActions.setSym({ mirror: [true, false, false] });
    const s = useForm.getState();
    const f = s.cage.faces.findIndex((face) => face.every((v) => s.cage.verts[v][0] === 20));
    pick({ faces: [f] });
    const steps = useForm.getState().hist.length;
    formActions.subdivide();
    expect(useForm.getState().cage.faces.length).toBe(24 + 2 * 3);
    expect(useForm.getState().sel.faces.length).toBe(8);
    expect(useForm.getState().hist.length).toBe(steps + 1);
    formActions.undo();
    expect(useForm.getState().cage.faces.length).toBe(24);
  });

  it('creases the outline of a picked face and fills the hole a deleted face leaves', () => {
    openBox();
    pick({ faces: [0] });
    formActions.crease(true);
    expect(useForm.getState().cage.creases.length).toBe(4);
    formActions.deleteSel();
    const open = useForm.getState().cage;
    expect(open.faces.length).toBe(23);
    pick({ verts: [open.faces[0][0]] });
    formActions.fillHole();
    expect(message()).toBe('Select an open edge (or vertex) of the hole to fill');
    const rim = [...edgeMap(open)].find(([, on]) => on.length === 1)![0];
    pick({ verts: [Number(rim.split(',')[0])] });
    formActions.fillHole();
    expect(useForm.getState().cage.faces.length).toBe(24);
  });

  it('Alt-drag extrusion with Mirror X extrudes both sides and gives the mirror copies as twins', () => {
    openBox();
    formActions.setSym({ mirror: [true, false, false] });
    const s = useForm.getState();
    const f = s.cage.faces.findIndex((face) => face.every((v) => s.cage.verts[v][0] === 20));
    pick({ faces: [f] });
    const out = formActions.extrudeForDrag()!;
    const c = useForm.getState().cage;
    expect(c.faces.length).toBe(24 + 8);
    expect(useForm.getState().sel.faces).toEqual([f]);
    expect(out.moving.length).toBe(4);
    for (const m of out.moving) {
      expect(c.verts[m.v][0]).toBe(20);
      expect(m.twins.length).toBe(1);
      expect(c.verts[m.twins[0].v][0]).toBe(-20);
      // the twin moves mirrored in x
      expect(m.twins[0].m[0]).toBeCloseTo(-1, 12);
    }
    // nothing picked: no extrusion
    formActions.clearSel();
    expect(formActions.extrudeForDrag()).toBeNull();
  });

  it('caps circular copies and gives a form without a frame the XY plane', () => {
    formActions.start();
    formActions.cancelTool();
    formActions.setSym({ mirror: [false, false, false], circular: 500 });
    expect(useForm.getState().sym.circular).toBe(64);
    expect(useForm.getState().frame?.normal).toEqual([0, 0, 1]);
  });
});

describe('the face tool', () => {
  it('adds a face from one existing vertex and three new points, wound against its neighbour', () => {
    formActions.start();
    formActions.okTool();
    const c = useForm.getState().cage;
    formActions.startFace();
    const v = c.faces[0][0];
    formActions.facePoint(v);
    formActions.facePoint([100, 0, 0]);
    formActions.facePoint([100, 0, 100]);
    formActions.facePoint([0, 0, 100]);
    const out = useForm.getState().cage;
    expect(out.faces.length).toBe(25);
    expect(out.verts.length).toBe(c.verts.length + 3);
    expect(out.faces[24][0] === v || out.faces[24].includes(v)).toBe(true);
    expect(useForm.getState().tool).toEqual({ kind: 'face', plane: expect.anything(), pts: [] });
  });

  it('refuses two corners clicked twice each and adds no vertex', () => {
    formActions.start();
    formActions.okTool();
    const c = useForm.getState().cage;
    formActions.startFace();
    for (const v of [0, 0, 1, 1]) formActions.facePoint(v);
    expect(message()).toBe('The face needs at least three different corners');
    expect(useForm.getState().cage.verts.length).toBe(c.verts.length);
    for (const p of [[1, 2, 3], [1, 2, 3], 0, 0] as const) formActions.facePoint(p as never);
    expect(useForm.getState().cage.verts.length).toBe(c.verts.length);
  });

  it('faces drawn into an empty form are wound along the tool plane and set its frame', () => {
    formActions.start();
    formActions.cancelTool();
    formActions.startFace();
    for (const p of [
      [0, 0, 0],
      [10, 0, 0],
      [10, 0, 10],
      [0, 0, 10],
    ] as [number, number, number][])
      formActions.facePoint(p);
    const c = useForm.getState().cage;
    expect(c.faces).toEqual([[3, 2, 1, 0]]);
    expect(useForm.getState().frame?.normal).toEqual([0, 1, 0]);
  });
});

describe('parking a document tab', () => {
  it('finishes the open form first', async () => {
    const { parkDocument } = await import('../model/store');
    formActions.start();
    const fields = parkDocument();
    expect(fields.features.map((f) => f.type)).toEqual(['form']);
    expect(useForm.getState().active).toBe(false);
  });
});
