// Which history undo and redo act on, row by row of the table the environments share: the first
// row that holds wins, and the environments whose stores are absent offer no steps.
import { describe, expect, it } from 'vitest';
import { useStore, type StoreState } from '../store';
import { sketch3d } from '../testing/storeFixtures';
import type { Feature, SketchData } from '../types';
import { activeHistory, type EditorHistories } from '.';

const rest = useStore.getState();
const list = (n: number): Feature[][] => Array.from({ length: n }, () => []);
const sketches = (n: number) => Array.from({ length: n }, () => ({}) as SketchData);
/** A part with 3 steps to undo and 1 to redo. */
const edited = { past: list(3), future: list(1) };
const state = (patch: Partial<StoreState>): StoreState => ({ ...rest, ...edited, ...patch });
const draft3d = {
  kind: 'sketch3d',
  draft: sketch3d(3),
  pick: 'point3d',
  hist: [sketch3d(1), sketch3d(2)],
  fut: [],
} as StoreState['command'];
const assembly = { assembly: { past: 7, future: 2 } };

const cases: readonly [string, Partial<StoreState>, EditorHistories, [string, number, number]][] = [
  ['the part at rest', {}, {}, ['part', 3, 1]],
  ['an assembly at its top level', {}, assembly, ['assembly', 7, 2]],
  ['an assembly in the render studio', { env: 'render' }, assembly, ['assembly', 7, 2]],
  [
    'the drawing of an assembly',
    { env: 'drawing' },
    { ...assembly, drawing: { past: 4, future: 0 } },
    ['drawing', 4, 0],
  ],
  ['a drawing whose store is absent: no steps, not the part’s', { env: 'drawing' }, {}, ['drawing', 0, 0]],
  ['the form being edited', { env: 'form' }, { form: { past: 5, future: 6 } }, ['form', 5, 6]],
  ['a form whose store is absent', { env: 'form', mode: 'sketch' }, {}, ['form', 0, 0]],
  ['a fresh sketch on an edited part', { mode: 'sketch' }, {}, ['sketch', 0, 0]],
  ['a sketch with steps', { mode: 'sketch', skPast: sketches(2), skFuture: sketches(1) }, {}, ['sketch', 2, 1]],
  ['a 3D sketch command', { command: draft3d }, {}, ['sketch3d', 2, 0]],
  ['sheet metal keeps the part’s', { env: 'sheet' }, {}, ['part', 3, 1]],
];

describe('the active history', () => {
  it.each(cases)('%s', (_name, patch, editors, [name, past, future]) => {
    expect(activeHistory(state(patch), editors)).toEqual({ name, past, future });
  });
});
