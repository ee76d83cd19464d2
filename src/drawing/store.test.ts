// The drawing's rules and store operations: automatic scale, projected and section views, moves
// that keep alignment, deletion with the family, the history's steps and overlapping refreshes.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ViewLines } from '../model/report';
import { useStore } from '../model/store';
import type { DrawingView, V3 } from '../model/types';

const answers: ((v: ViewLines[]) => void)[] = [];
vi.mock('../kernel/api', async (orig) => ({
  ...(await orig<typeof import('../kernel/api')>()),
  hasKernel: () => true,
  projectDocViews: (_doc: string, views: unknown[]) =>
    new Promise<ViewLines[]>((res) => answers.push((v) => res(v.slice(0, views.length)))),
}));

const { drawingActions: A, blankSheet } = await import('./actions');
const { useDrawing } = await import('./store');
const { drawingRedo, drawingUndo, newDrawingDrag, resetDrawingHistory, watchDrawingHistory } =
  await import('./history');
const { autoScale, projectedBox, projectedSpec } = await import('./rules');
const { ORIENT } = await import('./geom');

const initial = useDrawing.getState();
const store0 = useStore.getState();
let unwatch = () => {};
const flush = () => new Promise((r) => setTimeout(r, 0));
const box = (x0: number, y0: number, z0: number, x1: number, y1: number, z1: number) => ({
  volume: 1,
  area: 1,
  cog: [0, 0, 0],
  bbox: [x0, y0, z0, x1, y1, z1],
});

beforeEach(() => {
  useDrawing.setState(initial, true);
  useStore.setState(store0, true);
  resetDrawingHistory();
  unwatch = watchDrawingHistory();
  answers.length = 0;
});
afterEach(async () => {
  // settle every projection still waiting, so none stays running into the next test
  for (let i = 0; i < 3; i++) {
    await flush();
    answers.splice(0).forEach((answer) => answer([]));
  }
  unwatch();
});

const sheet = () => useDrawing.getState().sheets[0];
const view = (id: string) => sheet().views.find((v) => v.id === id)!;
const near = (a: V3, b: V3) => a.forEach((x, i) => expect(x).toBeCloseTo(b[i], 9));

describe('scale and orientation', () => {
  it.each([
    ['a 200 × 100 × 50 part', [box(0, 0, 0, 200, 100, 50)], 0.5],
    ['no bodies', [], 2],
  ])('the Front base view on A3 of %s gets its scale', (_, bodies, scale) => {
    const s = blankSheet(1);
    expect(autoScale(s, projectedBox(bodies, ORIENT[0]))).toBe(scale);
  });

  const front = { id: 'f', x: 100, y: 100, dir: [0, 0, 1], xdir: [1, 0, 0] } as DrawingView;
  const top = { id: 't', x: 100, y: 100, dir: [0, 1, 0], xdir: [1, 0, 0] } as DrawingView;
  it.each([
    ['first angle, right of Front', front, [200, 100], 'first', 'Left', [-1, 0, 0]],
    ['third angle, right of Front', front, [200, 100], 'third', 'Right', [1, 0, 0]],
    [
      '45° down-right of Front',
      front,
      [150, 150],
      'first',
      'Iso',
      [1 / Math.sqrt(3), -1 / Math.sqrt(3), 1 / Math.sqrt(3)],
    ],
    ['below Top, third angle', top, [100, 200], 'third', 'Front', [0, 0, 1]],
  ] as const)('%s', (_, parent, at, std, name, dir) => {
    const spec = projectedSpec(parent, [...at], std);
    expect(spec.name).toBe(name);
    near(spec.dir, [...dir]);
  });
});

describe('placing, moving and deleting views', () => {
  it('keeps a projected view aligned and moves aligned children, not diagonal ones', async () => {
    A.ensureSheet();
    const base = A.placeBase([100, 100])!;
    const topV = A.placeProjected(base, [100, 40])!;
    const iso = A.placeProjected(base, [180, 40])!;
    const right = A.placeProjected(topV, [180, 40])!;
    newDrawingDrag();
    A.moveView(topV, [130, 30]);
    expect([view(topV).x, view(topV).y]).toEqual([100, 30]);
    expect([view(right).x, view(right).y]).toEqual([180, 30]);
    newDrawingDrag();
    A.moveView(base, [110, 100]);
    expect(view(topV).x).toBe(110);
    expect(view(right).x).toBe(190);
    expect([view(iso).x, view(iso).y]).toEqual([180, 40]);
    await flush();
  });

  it('deletes a base view with its family and their dimensions, keeping notes', () => {
    A.ensureSheet();
    const base = A.placeBase([100, 100])!;
    const side = A.placeProjected(base, [200, 100])!;
    const other = A.placeBase([300, 200])!;
    A.addDim({ view: side, a: [0, 0], b: [1, 0], kind: 'aligned', offset: 5 });
    A.addNote(50, 50, 'keep');
    useDrawing.setState({ selected: base });
    A.deleteSelected();
    expect(sheet().views.map((v) => v.id)).toEqual([other]);
    expect(sheet().dims).toEqual([]);
    expect(sheet().notes.map((n) => n.text)).toEqual(['keep']);
  });

  it('labels a section with the first free letter, and "A" again when all 26 are used', () => {
    A.ensureSheet();
    const base = A.placeBase([100, 100])!;
    const ids = Array.from({ length: 3 }, () => A.placeSection(base, [0, 0], [200, 100])!);
    expect(ids.map((id) => view(id).name)).toEqual(['A-A', 'B-B', 'C-C']);
    useDrawing.setState({ selected: ids[0] });
    A.deleteSelected();
    expect(view(A.placeSection(base, [0, 0], [200, 100])!).section?.label).toBe('A');
    for (let i = 0; i < 23; i++) A.placeSection(base, [0, 0], [200, 100]);
    expect(view(A.placeSection(base, [0, 0], [200, 100])!).section?.label).toBe('A');
  });
});

describe('history', () => {
  it('keeps the last 100 of 101 changes; the first sheet is no step', async () => {
    A.ensureSheet();
    for (let i = 0; i < 101; i++) A.addNote(i, i, `n${i}`);
    await flush();
    expect(useDrawing.getState().undoN).toBe(100);
    for (let i = 0; i < 100; i++) drawingUndo();
    expect(sheet().notes.map((n) => n.text)).toEqual(['n0']);
    drawingUndo();
    expect(useDrawing.getState().sheets).toHaveLength(1);
    drawingRedo();
    expect(sheet().notes).toHaveLength(2);
  });

  it('makes a drag of 50 moves one step and two drags two', async () => {
    A.ensureSheet();
    const base = A.placeBase([100, 100])!;
    await flush();
    const before = useDrawing.getState().undoN;
    for (const drag of [0, 1]) {
      newDrawingDrag();
      for (let i = 1; i <= 50; i++) A.moveView(base, [100 + i + drag * 50, 100]);
    }
    await flush();
    expect(useDrawing.getState().undoN).toBe(before + 2);
    drawingUndo();
    expect(view(base).x).toBe(150);
  });

  it('marks the document changed when a change is undone', () => {
    A.ensureSheet();
    A.addNote(1, 1, 'x');
    useStore.setState({ dirty: false });
    drawingUndo();
    expect(useStore.getState().dirty).toBe(true);
  });
});

describe('refresh', () => {
  it('keeps a fast refresh lines when a slow one ends later, and stays busy until both end', async () => {
    A.ensureSheet();
    const a = A.placeBase([100, 100])!;
    const b = A.placeBase([300, 100])!;
    await flush();
    answers.splice(0).forEach((answer) => answer([{ lines: [] }]));
    await flush();
    // a rebuild since: both views are projected again
    useStore.setState({ result: { features: [], bodies: [], meshes: [] } });
    const slow = A.refresh([a]);
    const fast = A.refresh([b]);
    await flush();
    answers[1]([
      {
        lines: [
          [
            0,
            [
              [0, 0],
              [1, 1],
            ],
          ],
        ],
      },
    ]);
    await fast;
    expect(useDrawing.getState().busy).toBe(true);
    answers[0]([
      {
        lines: [
          [
            0,
            [
              [5, 5],
              [6, 6],
            ],
          ],
        ],
      },
    ]);
    await slow;
    const { lines, busy } = useDrawing.getState();
    expect(lines[a][0][1][0]).toEqual([5, 5]);
    expect(lines[b][0][1][0]).toEqual([0, 0]);
    expect(busy).toBe(false);
  });

  it('asks nothing for views projected from the same part, again after a rebuild or a Refresh', async () => {
    A.ensureSheet();
    A.placeBase([100, 100]);
    await flush();
    answers.splice(0).forEach((answer) => answer([{ lines: [] }]));
    await flush();
    await A.refresh();
    expect(answers).toHaveLength(0);
    useStore.setState({ result: { features: [], bodies: [], meshes: [] } });
    void A.refresh();
    await flush();
    expect(answers).toHaveLength(1);
    answers.splice(0).forEach((answer) => answer([{ lines: [] }]));
    await flush();
    void A.reproject();
    await flush();
    expect(answers).toHaveLength(1);
  });

  it('shows the service error of a view and keeps the others', async () => {
    const toast = vi.fn();
    useStore.setState({ toast });
    A.ensureSheet();
    A.placeBase([100, 100]);
    await flush();
    answers[0]([{ lines: [], error: 'project_views: not available' }]);
    await flush();
    expect(toast).toHaveBeenCalledWith('Front: project_views: not available', 'error');
  });
});
