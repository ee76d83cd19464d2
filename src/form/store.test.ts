// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { formHooks, useStore } from '../model/store';
import { part, resetStore } from '../model/testing/storeFixtures';
import type { FormFeature } from '../model/types';
import { formEnvironment, formKey } from './environment';
import { followPartStore, formActions, initialForm, useForm } from './store';

let stop = () => {};

beforeEach(() => {
  resetStore();
  useForm.setState(initialForm(), true);
  stop = followPartStore(formHooks);
});
afterEach(() => {
  stop();
  resetStore();
});

const forms = () => useStore.getState().features.filter((f): f is FormFeature => f.type === 'form');
const message = () => useStore.getState().message?.text;
const key = (init: KeyboardEventInit) => formKey(new KeyboardEvent('keydown', init));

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
