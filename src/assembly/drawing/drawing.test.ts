// The assembly drawing's source on a scripted service: the parts list's table, balloons and their
// leaders, Auto Balloon's placement around a view, the live redraw on a fake clock (one projection
// at a time, a failed one tried again), the empty assembly said once, and part drawings untouched.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { RebuildResult, ViewLines } from '../../model/report';
import { useStore } from '../../model/store';
import type { DrawingSheet } from '../../model/types';
import { edgeMesh, FRONT } from './fixtures';

const service = vi.hoisted(() => ({
  calls: [] as { kind: string; body: string }[],
  pending: [] as { resolve: (v: unknown) => void; reject: (e: Error) => void }[],
}));

vi.mock('../../kernel/bridge', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../kernel/bridge')>()),
  hasKernel: () => true,
  invoke: (_command: string, args: { kind: string; body: string }) => {
    service.calls.push(args);
    return new Promise((resolve, reject) => service.pending.push({ resolve, reject }));
  },
}));

const { drawingActions, blankSheet } = await import('../../drawing/actions');
const { buildSheet } = await import('../../drawing/export/sheet');
const { drawingEnvironment } = await import('../../drawing/install');
const { useDrawing } = await import('../../drawing/store');
const { emptyAsm, useAsm } = await import('../state');
const { asmDrawingSource, installAsmDrawing, autoBalloon, useAsmDrawing, PARTS_LIST_ID } = await import('./index');
const { PITCH, spread } = await import('./balloons');
const { BALLOON_R } = await import('./prims');
const { captionBox, viewCaption } = await import('../../drawing/geom');
const { REDRAW_DELAY_MS } = await import('./live');
const { NO_PARTS } = await import('./project');
import type { Prim, PolyPrim, TextPrim } from '../../drawing/export/prims';
import type { AsmDoc, Occurrence } from '../types';

const store0 = useStore.getState();
const drawing0 = useDrawing.getState();
let toasts: string[] = [];
let uninstall = () => {};

/** A part whose one edge runs from (0, 0, 0) to (10, 0, 0). */
const edgeResult = (): RebuildResult => ({
  features: [],
  bodies: [{ volume: 1000, area: 600, cog: [5, 5, 5], bbox: [0, 0, 0, 10, 10, 10], key: 'b1' }],
  meshes: [edgeMesh([new Float32Array([0, 0, 0, 10, 0, 0])])],
});
const at = (x: number, y: number): number[] => [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1];
const occ = (id: string, comp: string, x: number, y: number): Occurrence => ({
  id,
  comp,
  name: `${comp}:1`,
  T: at(x, y),
});

/** An assembly of `n` components, component i placed once with its edge from `at(i)` (at height 50 - 5 i). */
function assembly(n: number, at: (i: number) => [number, number] = (i) => [0, 50 - 5 * i]): AsmDoc {
  const ids = Array.from({ length: n }, (_, i) => `c${i}`);
  const doc: AsmDoc = {
    components: ids.map((id, i) => ({ id, name: `Part${i + 1}`, part: { features: [], material: 'Steel' } })),
    occurrences: ids.map((id, i) => occ(`o${i}`, id, ...at(i))),
    joints: [],
  };
  useAsm.setState({
    ...emptyAsm(),
    doc,
    results: Object.fromEntries(ids.map((id) => [id, { key: id, res: edgeResult() }])),
  });
  return doc;
}

/** A sheet with the Front view whose lines are a 100 × 60 outline and the parts' edges. */
function sheetWithView(doc: AsmDoc, extra: Partial<DrawingSheet> = {}): DrawingSheet {
  const sheet = { ...blankSheet(1), views: [FRONT], ...extra };
  const edges = doc.occurrences.map((o): ViewLines['lines'][number] => [
    0,
    [
      [o.T[12], o.T[13]],
      [o.T[12] + 10, o.T[13]],
    ],
  ]);
  useDrawing.setState({
    sheets: [sheet],
    active: 0,
    lines: {
      v1: [
        [
          0,
          [
            [0, 0],
            [100, 0],
            [100, 60],
            [0, 60],
            [0, 0],
          ],
        ],
        ...edges,
      ],
    },
  });
  return sheet;
}

const polys = (out: Prim[]) => out.filter((p): p is PolyPrim => p.t === 'pl' && p.layer === 'PARTS');
const texts = (out: Prim[]) => out.filter((p): p is TextPrim => p.t === 'text' && p.layer === 'PARTS');
const extent = (p: PolyPrim) => {
  const xs = p.pts.map((q) => q[0]);
  const ys = p.pts.map((q) => q[1]);
  return [Math.max(...xs) - Math.min(...xs), Math.max(...ys) - Math.min(...ys)];
};
const partsPrims = (sheet: DrawingSheet) => {
  const out: Prim[] = [];
  asmDrawingSource.prims?.(sheet, useDrawing.getState().lines, out);
  return out;
};

beforeEach(() => {
  useStore.setState({ ...store0, env: 'drawing', toast: (text: string) => void toasts.push(text) }, true);
  useDrawing.setState(drawing0, true);
  useAsmDrawing.setState({ mode: null });
  toasts = [];
  service.calls.length = 0;
  service.pending.length = 0;
  uninstall = installAsmDrawing();
});
afterEach(() => {
  uninstall();
  useAsm.setState(emptyAsm(), true);
  vi.useRealTimers();
});

describe('parts list', () => {
  it.each([
    [3, 35],
    [4, 42],
  ])('with %i rows it is 134 mm wide and %i mm high, titled at (x + 67, y + 4.9)', (n, h) => {
    const sheet = sheetWithView(assembly(n), { partsList: { x: 10, y: 20 } });
    const out = partsPrims(sheet);
    const outline = polys(out).find((p) => p.w === 0.5 && p.closed)!;
    expect(extent(outline)).toEqual([134, h]);
    expect(outline.pts[0]).toEqual([10, 20]);
    const title = texts(out).find((t) => t.text === 'PARTS LIST')!;
    expect([title.x, title.y, title.s, title.bold, title.anchor]).toEqual([77, 24.9, 3.2, true, 'middle']);
    // one row per component: item, quantity, name, material, mass right-aligned inside the right edge
    const last = texts(out).filter((t) => t.y === 20 + 7 * (n + 1) + 4.9);
    expect(last.map((t) => t.text)).toEqual([String(n), '1', `Part${n}`, 'Steel', expect.stringMatching(/ g$/)]);
    expect(last[4]).toMatchObject({ x: 10 + 134 - 2, anchor: 'end' });
  });

  it('is placed by a click in its mode, then dragged and deleted as drawing steps', () => {
    const sheet = sheetWithView(assembly(2));
    useAsmDrawing.setState({ mode: 'partsList' });
    expect(asmDrawingSource.down?.(sheet, useDrawing.getState().lines, [30, 40])).toBe(true);
    expect(useDrawing.getState().sheets[0].partsList).toEqual({ x: 30, y: 40 });
    expect(useAsmDrawing.getState().mode).toBeNull();
    expect(useDrawing.getState().selected).toBe(PARTS_LIST_ID);
    const placed = useDrawing.getState().sheets[0];
    expect(asmDrawingSource.down?.(placed, useDrawing.getState().lines, [31, 41])).toEqual({
      id: PARTS_LIST_ID,
      orig: [30, 40],
    });
    asmDrawingSource.drag?.(PARTS_LIST_ID, [50, 60]);
    expect(useDrawing.getState().sheets[0].partsList).toEqual({ x: 50, y: 60 });
    drawingActions.deleteSelected();
    expect(useDrawing.getState().sheets[0].partsList).toBeUndefined();
    expect(useDrawing.getState().selected).toBeNull();
  });
});

describe('balloons', () => {
  it.each([
    ['3 mm away: no leader', [3, 0], false],
    ['4 mm away: no leader', [0, 4], false],
    ['up and right: a leader to the circle', [12, -12], true],
  ])('%s', (_, off, leader) => {
    const doc = assembly(1);
    const sheet = sheetWithView(doc, {
      balloons: [{ id: 'b1', view: 'v1', occ: 'o0', p: [5, 0, 0], off: off as [number, number] }],
    });
    const out = partsPrims(sheet);
    // the anchor: part point (5, 0, 0) placed at (5, 50), the view centred on (50, 30) at (200, 150)
    const anchor = [155, 130];
    const leaders = polys(out).filter((p) => p.w === 0.25);
    expect(leaders.length).toBe(leader ? 1 : 0);
    if (leader) {
      const d = Math.hypot(off[0], off[1]);
      expect(leaders[0].pts[0]).toEqual(anchor);
      leaders[0].pts[1].forEach((v, i) => expect(v).toBeCloseTo(anchor[i] + off[i] - (off[i] / d) * 4, 9));
    }
    const number = texts(out).find((t) => t.text === '1')!;
    expect([number.x, number.y]).toEqual([anchor[0] + off[0], anchor[1] + off[1] + 1.25]);
  });

  it('is not drawn when its occurrence is gone, and follows its part when the part moves', () => {
    const doc = assembly(1);
    const sheet = sheetWithView(doc, {
      balloons: [
        { id: 'b1', view: 'v1', occ: 'o0', p: [5, 0, 0], off: [12, -12] },
        { id: 'b2', view: 'v1', occ: 'gone', p: [5, 0, 0], off: [12, -12] },
      ],
    });
    expect(texts(partsPrims(sheet)).map((t) => t.text)).toEqual(['1']);
    useAsm.setState({ doc: { ...doc, occurrences: [occ('o0', 'c0', 20, 50)] } });
    expect(texts(partsPrims(sheet))[0].x).toBe(155 + 20 + 12);
  });

  /** The sheet centres of the balloons, the Front view centred on (50, 30) at (200, 150), 1:1. */
  const centres = () =>
    useDrawing.getState().sheets[0].balloons!.map((b) => {
      const o = useAsm.getState().doc!.occurrences.find((x) => x.id === b.occ)!;
      return [200 + (b.p[0] + o.T[12] - 50) + b.off[0], 150 - (b.p[1] + o.T[13] - 30) + b.off[1]];
    });

  it('Auto Balloon sets the parts on the left 12 mm outside the view, spread round their parts', () => {
    sheetWithView(assembly(2));
    autoBalloon();
    expect(toasts).toEqual(['2 balloons added']);
    // the view's box runs from x 150 to 250 on the sheet; both parts are nearest its left side
    expect(centres().map((c) => c[0])).toEqual([138, 138]);
    // their edges at heights 130 and 135: a balloon's width apart, centred on 132.5
    expect(centres().map((c) => c[1])).toEqual([132.5 - PITCH / 2, 132.5 + PITCH / 2]);
    autoBalloon();
    expect(toasts.at(-1)).toBe('Every part in this view has a balloon');
    expect(useDrawing.getState().sheets[0].balloons).toHaveLength(2);
  });

  it('Auto Balloon keeps the balloons and their leaders off the view’s caption', () => {
    // two parts just over the view's bottom edge: one under its caption, one far left of it
    sheetWithView(assembly(2, (i) => (i === 0 ? [45, 2] : [5, 2])));
    autoBalloon();
    const caption = captionBox(viewCaption(FRONT, useDrawing.getState().lines.v1));
    const [under, aside] = centres();
    // the one over the caption goes above the view (its top 120, less 12), the other stays below it
    expect(under[1]).toBe(108);
    expect(aside).toEqual([160, 192]);
    const gap = (q: number[]) =>
      Math.hypot(Math.max(caption[0] - q[0], 0, q[0] - caption[2]), Math.max(caption[1] - q[1], 0, q[1] - caption[3]));
    useDrawing.getState().sheets[0].balloons!.forEach((b, i) => {
      const c = centres()[i];
      // the circle stays a millimetre clear; every point of the leader stays off the letters
      expect(gap(c)).toBeGreaterThan(BALLOON_R + 1);
      for (let t = 0; t <= 1; t += 1 / 64) expect(gap([c[0] - b.off[0] * t, c[1] - b.off[1] * t])).toBeGreaterThan(0);
    });
  });

  it.each<[number[], number[]]>([
    [
      [0, 100],
      [0, 100],
    ],
    [
      [130, 135],
      [124.5, 140.5],
    ],
    [
      [0, 1, 2],
      [-15, 1, 17],
    ],
    [
      [0, 10, 50],
      [-3, 13, 50],
    ],
    // the second run grows into the first, which takes it in: all three centred on their mean
    [
      [0, 10, 24],
      [34 / 3 - 16, 34 / 3, 34 / 3 + 16],
    ],
  ])('spreads balloons for parts at %j to %j', (at, want) => {
    spread(at).forEach((p, i) => expect(p).toBeCloseTo(want[i], 9));
  });

  it('Auto Balloon without a projected view says so', () => {
    assembly(1);
    useDrawing.setState({ sheets: [{ ...blankSheet(1), views: [FRONT] }], active: 0, lines: {} });
    autoBalloon();
    expect(toasts).toEqual(['Place a view first (Base View), then Auto Balloon it']);
  });

  it('a click in balloon mode puts one on the nearest part edge, a miss says why', () => {
    const sheet = sheetWithView(assembly(2));
    useAsmDrawing.setState({ mode: 'balloon' });
    const lines = useDrawing.getState().lines;
    expect(asmDrawingSource.down?.(sheet, lines, [156, 136])).toBe(true);
    expect(useDrawing.getState().sheets[0].balloons).toMatchObject([{ occ: 'o1', off: [12, -12], view: 'v1' }]);
    expect(asmDrawingSource.down?.(sheet, lines, [240, 200])).toBe(true);
    expect(toasts).toEqual(["Click on a part's edge in a view"]);
    expect(useAsmDrawing.getState().mode).toBe('balloon');
  });
});

describe('live redraw', () => {
  const settle = async () => {
    for (let i = 0; i < 5; i++) await Promise.resolve();
  };
  const answer = (n: number) =>
    JSON.stringify(
      Array.from({ length: n }, () => ({
        lines: [
          [
            0,
            [
              [0, 0],
              [1, 1],
            ],
          ],
        ],
        error: null,
      })),
    );
  const move = (x: number) => {
    const doc = useAsm.getState().doc!;
    useAsm.setState({ doc: { ...doc, occurrences: [occ('o0', 'c0', x, 50), ...doc.occurrences.slice(1)] } });
  };

  it('a change projects once 300 ms later; a change while projecting reruns once after it', async () => {
    vi.useFakeTimers();
    sheetWithView(assembly(2));
    const first = drawingActions.refresh();
    expect(service.calls.map((c) => c.kind)).toEqual(['project']);
    service.pending.shift()!.resolve(answer(1));
    await first;
    move(5);
    move(6);
    vi.advanceTimersByTime(REDRAW_DELAY_MS - 1);
    expect(service.calls).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(service.calls).toHaveLength(2);
    expect(JSON.parse(service.calls[1].body).insts[0].m[3]).toBe(6);
    move(7);
    vi.advanceTimersByTime(REDRAW_DELAY_MS);
    move(8);
    vi.advanceTimersByTime(REDRAW_DELAY_MS);
    // still one projection running
    expect(service.calls).toHaveLength(2);
    service.pending.shift()!.resolve(answer(1));
    await settle();
    vi.advanceTimersByTime(REDRAW_DELAY_MS);
    expect(service.calls).toHaveLength(3);
    expect(JSON.parse(service.calls[2].body).insts[0].m[3]).toBe(8);
    service.pending.shift()!.resolve(answer(1));
    await settle();
    vi.advanceTimersByTime(10 * REDRAW_DELAY_MS);
    expect(service.calls).toHaveLength(3);
  });

  it('a failed projection is tried again on the next change, even one that moves nothing', async () => {
    vi.useFakeTimers();
    sheetWithView(assembly(1));
    const first = drawingActions.refresh();
    service.pending.shift()!.reject(new Error('kernel down'));
    await first;
    expect(toasts).toEqual(['Projection failed: kernel down']);
    useAsm.setState({ sel: [{ kind: 'occ', id: 'o0' }] });
    vi.advanceTimersByTime(REDRAW_DELAY_MS);
    expect(service.calls).toHaveLength(2);
    service.pending.shift()!.resolve(answer(1));
    await settle();
    useAsm.setState({ sel: [] });
    vi.advanceTimersByTime(REDRAW_DELAY_MS);
    expect(service.calls).toHaveLength(2);
  });

  it('an assembly without parts says so once for all its views', async () => {
    useAsm.setState({ ...emptyAsm(), doc: { components: [], occurrences: [], joints: [] } });
    const views = ['Front', 'Top', 'Right'].map((name, i) => ({ ...FRONT, id: `v${i}`, name }));
    useDrawing.setState({ sheets: [{ ...blankSheet(1), views }], active: 0, lines: {} });
    await drawingActions.refresh();
    expect(toasts).toEqual([NO_PARTS]);
    expect(service.calls).toHaveLength(0);
    expect(useDrawing.getState().lines).toEqual({ v0: [], v1: [], v2: [] });
  });
});

describe('the modes', () => {
  const escape = () => drawingEnvironment.key?.({ key: 'Escape', target: null } as unknown as KeyboardEvent);

  it('end on Escape, which they take before the drawing sees it, and on another drawing tool', () => {
    const sheet = sheetWithView(assembly(1));
    partsPrims(sheet);
    useAsmDrawing.setState({ mode: 'balloon' });
    expect(asmDrawingSource.hint?.()).toBe("Balloon: click a part's edge in a view · Esc when done");
    expect(escape()).toBe(true);
    expect(useAsmDrawing.getState().mode).toBeNull();
    expect(escape()).toBe(false);
    useAsmDrawing.setState({ mode: 'partsList' });
    expect(asmDrawingSource.hint?.()).toBe('Parts list: click where its top left corner goes');
    useDrawing.getState().setTool('dimension');
    expect(useAsmDrawing.getState().mode).toBeNull();
  });

  it('a press on a balloon with the select tool starts its drag; each drag is one drawing step', () => {
    const sheet = sheetWithView(assembly(1), {
      balloons: [{ id: 'b1', view: 'v1', occ: 'o0', p: [5, 0, 0], off: [12, -12] }],
    });
    const lines = useDrawing.getState().lines;
    // the balloon's centre: anchor (155, 130) + (12, -12)
    expect(asmDrawingSource.down?.(sheet, lines, [167 + 4.5, 118])).toEqual({ id: 'b1', orig: [12, -12] });
    expect(asmDrawingSource.down?.(sheet, lines, [167 + 5, 118])).toBeUndefined();
    useDrawing.getState().setTool('note');
    expect(asmDrawingSource.down?.(sheet, lines, [167, 118])).toBeUndefined();
  });
});

describe('a part drawing', () => {
  it('is left as it is: every member of the source declines', async () => {
    useStore.setState({ material: 'Aluminium 6061' });
    const sheet: DrawingSheet = {
      ...blankSheet(1),
      partsList: { x: 10, y: 10 },
      balloons: [{ id: 'b1', view: 'v1', occ: 'o0', p: [0, 0, 0], off: [12, -12] }],
    };
    useAsmDrawing.setState({ mode: 'balloon' });
    expect(await asmDrawingSource.project?.([])).toBeUndefined();
    expect(partsPrims(sheet)).toEqual([]);
    expect(asmDrawingSource.down?.(sheet, {}, [12, 12])).toBeUndefined();
    expect(asmDrawingSource.del?.(PARTS_LIST_ID)).toBe(false);
    expect(asmDrawingSource.hint?.()).toBeUndefined();
    expect(blankSheet(2).title.material).toBe('Aluminium 6061');
    expect(buildSheet(sheet, {}).some((p) => p.layer === 'PARTS')).toBe(false);
  });

  it('an assembly sheet gets no material in its title block', () => {
    useStore.setState({ material: 'Aluminium 6061' });
    assembly(1);
    expect(blankSheet(1).title.material).toBe('');
  });
});
