// Which history undo and redo act on, row by row of the table the environments share, with the
// workbench's environments registered as the composition root registers them: the first active
// target wins and answers its own counts, and with none the part's feature list does. Each row's
// editor holds real steps in its own store.
// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { emptyAsm, useAsm } from '../assembly/state';
import { drawingActions } from '../drawing/actions';
import { resetDrawingHistory } from '../drawing/history';
import { useDrawing } from '../drawing/store';
import { initialForm, useForm, type Snap } from '../form/store';
import { activeHistory, useStore, type StoreState } from '../model/store';
import { sketch3d } from '../model/testing/storeFixtures';
import type { Feature, SketchData } from '../model/types';
import { composeWorkbench, decomposeWorkbench } from './compose';
import { ENVIRONMENTS } from './environments';

const rest = useStore.getState();
const list = (n: number): Feature[][] => Array.from({ length: n }, () => []);
const sketches = (n: number) => Array.from({ length: n }, () => ({}) as SketchData);
/** A part with 3 steps to undo and 1 to redo. */
const edited = { past: list(3), future: list(1) };
const draft3d = {
  kind: 'sketch3d',
  draft: sketch3d(3),
  pick: 'point3d',
  hist: [sketch3d(1), sketch3d(2)],
  fut: [],
} as StoreState['command'];
const asmDoc = { components: [], occurrences: [], joints: [] };

/** Editors with steps of their own, each set up in its store. */
const EDITORS = {
  /** an assembly open at its top level with 7 steps back and 2 forward */
  assembly: () => useAsm.setState({ doc: asmDoc, past: Array(7).fill(asmDoc), future: Array(2).fill(asmDoc) }),
  /** a drawing with 4 steps back */
  drawing: () => {
    drawingActions.ensureSheet();
    for (const paper of ['A4', 'A2', 'A1', 'A0'] as const) drawingActions.setSheet({ paper });
  },
  /** an open form with 5 steps back and 6 forward */
  form: () => {
    const snap = { cage: useForm.getState().cage } as Snap;
    useForm.setState({ active: true, hist: Array(5).fill(snap), fut: Array(6).fill(snap) });
  },
};

type Editor = keyof typeof EDITORS;

const cases: readonly [string, Partial<StoreState>, Editor[], [string, number, number]][] = [
  ['the part at rest', {}, [], ['part', 3, 1]],
  ['an assembly at its top level', {}, ['assembly'], ['assembly', 7, 2]],
  ['an assembly in the render studio', { env: 'render' }, ['assembly'], ['assembly', 7, 2]],
  ['the drawing of an assembly', { env: 'drawing' }, ['assembly', 'drawing'], ['drawing', 4, 0]],
  ['a drawing with no steps: none, not the part’s', { env: 'drawing' }, [], ['drawing', 0, 0]],
  ['the form being edited', { env: 'form' }, ['form'], ['form', 5, 6]],
  ['a form with no steps: none, not the part’s', { env: 'form' }, [], ['form', 0, 0]],
  ['a fresh sketch on an edited part', { mode: 'sketch' }, [], ['sketch', 0, 0]],
  ['a sketch with steps', { mode: 'sketch', skPast: sketches(2), skFuture: sketches(1) }, [], ['sketch', 2, 1]],
  ['a 3D sketch command', { command: draft3d }, [], ['sketch3dDraft', 2, 0]],
  ['sheet metal keeps the part’s', { env: 'sheet' }, [], ['part', 3, 1]],
];

beforeEach(() => {
  composeWorkbench({ environments: ENVIRONMENTS });
  useStore.setState({ ...rest, ...edited }, true);
});
afterEach(() => {
  decomposeWorkbench();
  useAsm.setState(emptyAsm());
  useForm.setState(initialForm());
  resetDrawingHistory();
  useDrawing.setState({ sheets: [], active: 0, lines: {} });
  useStore.setState(rest, true);
});

describe('the active history', () => {
  it.each(cases)('%s', (_name, patch, editors, [name, past, future]) => {
    for (const editor of editors) EDITORS[editor]();
    useStore.setState(patch);
    expect(activeHistory(useStore.getState())).toEqual({ name, past, future });
  });
});
