// The drawing's tools driven headless through the one dispatcher, as the canvas drives them: the
// Dimension tool's three presses (snapping to line ends, refusing blank paper) and its one press on
// a circle (anywhere on a whole circle, its quadrant points too), the
// Projected tool's pull out of a view with its preview, a pull too short or dropped by Escape,
// Escape ending a tool mid-way, and the Select tool's drag of a view as one undo step.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ViewLine } from '../../model/report';
import { useStore } from '../../model/store';
import type { V2 } from '../../model/types';
import { frontView } from '../fixtures';
import type { DrawTool } from '../store';

vi.mock('../../kernel/api', async (orig) => ({
  ...(await orig<typeof import('../../kernel/api')>()),
  hasKernel: () => true,
  projectDocViews: async (_doc: string, views: unknown[]) => views.map(() => ({ lines: [] })),
}));

const { blankSheet } = await import('../actions');
const { canvasActions, useCanvas } = await import('../canvas');
const { drawingUndo, resetDrawingHistory, watchDrawingHistory } = await import('../history');
const { drawingEdits, useDrawing } = await import('../store');
const { sheetInput, sheetLook } = await import('./dispatch');

/** Screen pixels per sheet millimetre of the driver's canvas. */
const PX = 3;
const pointer = (p: V2) => ({ p, screen: [p[0] * PX, p[1] * PX] as V2 });

/**
 * The Front view at (120, 120) on an A3 sheet, 2:1: a 40 × 20 rectangle of four lines round a
 * Ø10 hole in its middle (view-local mm, y up), so its corners lie at (80, 100) … (160, 140).
 */
const FRONT = frontView({ id: 'f', x: 120, y: 120, scale: 2, hidden: true });
const corners: V2[] = [
  [-20, -10],
  [20, -10],
  [20, 10],
  [-20, 10],
];
const hole = Array.from({ length: 33 }, (_, i): V2 => [
  5 * Math.cos((i * Math.PI) / 16),
  5 * Math.sin((i * Math.PI) / 16),
]);
const LINES: ViewLine[] = [...corners.map((c, i): ViewLine => [0, [c, corners[(i + 1) % 4]]]), [0, hole]];

const st = () => useDrawing.getState();
const sheet = () => st().sheets[0];
const look = () => sheetLook(sheet(), st(), useCanvas.getState(), []);

const press = (p: V2, button = 0) => sheetInput.down(pointer(p), button, false);
const release = (p: V2) => sheetInput.up(pointer(p));
const click = (...ps: V2[]) => ps.forEach((p) => (press(p), release(p)));
const key = (k: string) => sheetInput.key(k, false);

const useTool = (tool: DrawTool) => st().setTool(tool);

const store0 = useStore.getState();
let unwatch = () => {};

beforeEach(() => {
  useStore.setState(store0, true);
  canvasActions.reset();
  drawingEdits.load([{ ...blankSheet(1), views: [FRONT] }], 0, { f: LINES });
  resetDrawingHistory();
  unwatch = watchDrawingHistory();
});
afterEach(async () => {
  await new Promise((r) => setTimeout(r, 0));
  unwatch();
});

describe('the Dimension tool', () => {
  it.each<[string, V2, string, number]>([
    ['above the pair: across x', [120, 80], 'horizontal', -60],
    ['right of the pair: across y', [180, 120], 'vertical', -100],
    ['between the points: along the pair', [130, 125], 'aligned', 800 / Math.hypot(80, 40)],
  ])('three presses, the third %s', (_what, third, kind, offset) => {
    useTool('dimension');
    expect(look().hint).toBe('Click a point (or a circle for Ø)');
    // 0.7 view mm from the lower left corner: it snaps there
    click([81, 139]);
    expect(st().pending).toEqual({ a: { view: 'f', p: [-20, -10] } });
    sheetInput.move(pointer([150, 90]));
    expect(look().preview?.line).toEqual([
      [80, 140],
      [150, 90],
    ]);
    click([159, 101]);
    expect(look().hint).toBe('Click to place the dimension line');
    expect(look().preview?.line).toEqual([
      [80, 140],
      [160, 100],
    ]);
    click(third);
    const [dim] = sheet().dims;
    expect(dim).toMatchObject({ view: 'f', kind, a: [-20, -10], b: [20, 10] });
    expect(dim.offset).toBeCloseTo(offset, 9);
    expect(st().pending).toBeNull();
    expect(st().tool).toBe('dimension');
  });

  it('one press on the hole dimensions its diameter, on the circle where it was pressed', () => {
    useTool('dimension');
    const q = 5 / Math.SQRT2;
    click([120 + 2 * q, 120 - 2 * q]);
    expect(st().pending).toBeNull();
    expect(sheet().dims).toHaveLength(1);
    const [dim] = sheet().dims;
    expect(dim).toMatchObject({ view: 'f', kind: 'diameter', offset: 8 });
    dim.a.forEach((x) => expect(x).toBeCloseTo(0, 6));
    expect(dim.b[0]).toBeCloseTo(q, 6);
    expect(dim.b[1]).toBeCloseTo(q, 6);
  });

  const said = () => useStore.getState().message;

  it.each<[string, V2[], V2, string]>([
    ['a first press beside every view', [], [300, 250], 'Click a point (or a circle for Ø)'],
    // 10 view mm from the left edge's corners and the hole's centre, 5 from its circle
    ['a first press on blank paper inside the view', [], [100, 120], 'Click a point (or a circle for Ø)'],
    ['a second press on blank paper inside the view', [[81, 139]], [100, 120], 'Click the second point'],
    ['a second press beside every view', [[81, 139]], [300, 250], 'Click the second point'],
    ['a second press on the circle away from its seam and centre', [[81, 139]], [120, 110], 'Click the second point'],
  ])('%s is refused with the hint, and the tool waits for a pick on the view', (_what, before, press, hint) => {
    useTool('dimension');
    click(...before);
    const pending = st().pending;
    click(press);
    expect(said()).toEqual({ text: `No corner, line end or circle centre there · ${hint}`, level: 'error' });
    expect(st().pending).toEqual(pending);
    expect(sheet().dims).toEqual([]);
    expect(look().hint).toBe(hint);
  });

  it.each<[string, V2]>([
    ['on its seam, a quadrant point', [130, 120]],
    ['beside its seam, which it snaps to', [130.8, 120.6]],
    ['on its top quadrant', [120, 110]],
  ])('a first press on the whole hole %s dimensions its diameter towards the press', (_what, press) => {
    useTool('dimension');
    click(press);
    expect(st().pending).toBeNull();
    const [dim] = sheet().dims;
    expect(dim).toMatchObject({ view: 'f', kind: 'diameter', offset: 8 });
    dim.a.forEach((x) => expect(x).toBeCloseTo(0, 6));
    // the press in view mm (2:1, y up) from the hole's centre
    const local = [(press[0] - 120) / 2, (120 - press[1]) / 2];
    const l = Math.hypot(local[0], local[1]);
    dim.b.forEach((x, i) => expect(x).toBeCloseTo((5 * local[i]) / l, 6));
  });

  it('a press on an arc’s end takes the point: only a whole circle offers its diameter there', () => {
    const arc = Array.from({ length: 17 }, (_, i): V2 => [
      5 * Math.cos((i * Math.PI) / 16),
      5 * Math.sin((i * Math.PI) / 16),
    ]);
    drawingEdits.load([{ ...blankSheet(1), views: [FRONT] }], 0, { f: [...LINES.slice(0, 4), [0, arc]] });
    useTool('dimension');
    // beside the arc's end, which it snaps to
    click([130.6, 120.4]);
    expect(sheet().dims).toEqual([]);
    expect(st().pending).toEqual({ a: { view: 'f', p: [5, 0] } });
  });
});

describe('Escape and Enter', () => {
  it('Escape mid-way ends the tool and its input, adding nothing; the next Escape is not the tool’s', () => {
    useTool('dimension');
    click([81, 139], [159, 101]);
    expect(st().pending?.b).toBeDefined();
    expect(key('Escape')).toBe(true);
    expect(st()).toMatchObject({ tool: 'select', pending: null });
    expect(sheet().dims).toEqual([]);
    expect(key('Escape')).toBe(false);
  });

  it('Enter ends a tool but leaves a field being typed in alone', () => {
    useTool('section');
    click([120, 120]);
    expect(st().pending?.cut).toBeDefined();
    expect(sheetInput.key('Enter', true)).toBe(false);
    expect(st().tool).toBe('section');
    expect(key('Enter')).toBe(true);
    expect(st()).toMatchObject({ tool: 'select', pending: null });
  });
});

describe('the Projected tool', () => {
  it('pulls a view out of its parent: the preview follows, the release places it level with it', () => {
    useTool('projected');
    press([120, 120]);
    expect(st().pending).toEqual({ parent: 'f' });
    expect(look().cursor).toBe('grabbing');
    sheetInput.move(pointer([260, 123]));
    const ghost = look().preview?.ghost;
    expect(ghost).toMatchObject({ from: [120, 120], at: [260, 120], label: 'LEFT (2:1)' });
    release([260, 123]);
    const placed = sheet().views[1];
    expect(placed).toMatchObject({ name: 'Left', kind: 'projected', parent: 'f', x: 260, y: 120, scale: 2 });
    expect(useCanvas.getState().projDrag).toBeNull();
    // a press on free paper places another view of the same parent
    click([120, 250]);
    expect(sheet().views.map((v) => v.name)).toEqual(['Front', 'Left', 'Top']);
  });

  it.each<[string, V2, V2, boolean]>([
    // from the edge of the parent's box (3 mm round its lines) 1.5 mm out: 4.5 px
    ['a pull under 6 px, off its parent', [162.5, 120], [164, 120], false],
    ['a pull ending over its parent', [120, 120], [150, 130], false],
    ['a pull dropped by Escape', [120, 120], [260, 120], true],
  ])('%s places nothing', (_what, from, to, escape) => {
    useTool('projected');
    press(from);
    expect(st().pending).toEqual({ parent: 'f' });
    sheetInput.move(pointer(to));
    if (escape) expect(key('Escape')).toBe(true);
    release(to);
    expect(sheet().views).toHaveLength(1);
    // Escape dropped the pull only: the tool still runs
    expect(st().tool).toBe('projected');
  });
});

describe('the Select tool', () => {
  it('drags a view by the sheet millimetres the pointer moved, one undo step for the drag', async () => {
    useTool('select');
    press([100, 110]);
    expect(st().selected).toBe('f');
    for (const p of [
      [105, 112],
      [110, 115],
      [130, 90],
    ] as V2[])
      sheetInput.move(pointer(p));
    release([130, 90]);
    expect(sheet().views[0]).toMatchObject({ x: 150, y: 100 });
    // the next moves drag nothing
    sheetInput.move(pointer([10, 10]));
    expect(sheet().views[0]).toMatchObject({ x: 150, y: 100 });
    drawingUndo();
    expect(sheet().views[0]).toMatchObject({ x: 120, y: 120 });
  });

  it('a middle press pans the paper by screen pixels and moves no view', () => {
    press([100, 110], 1);
    sheetInput.move(pointer([110, 100]));
    release([110, 100]);
    expect(useCanvas.getState().pan).toEqual([10 * PX, -10 * PX]);
    expect(sheet().views[0]).toMatchObject({ x: 120, y: 120 });
    expect(st().selected).toBeNull();
  });
});
