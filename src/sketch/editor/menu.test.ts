import { beforeEach, describe, expect, it } from 'vitest';
import { installSketchHooks, useStore } from '../../model/store';
import { runAction } from '../../model/actions';
import { resetStore } from '../../model/testing/storeFixtures';
import { DEFAULT_OPTIONS } from '../../model/options';
import { ORIGIN_PLANES } from '../../model/types';
import type { SketchTool } from '../../model/session';
import { EditorCore, type ContextInfo } from './core';
import { sketchMenu, sketchMenuItems, toolLabel } from './menu';
import { startSketch } from './session';

const st = () => useStore.getState();
const state = (sketchTool: SketchTool = 'select') => ({ sketchTool, options: DEFAULT_OPTIONS });
const labels = (m: ReturnType<typeof sketchMenu>) =>
  Object.fromEntries(Object.entries(m.radial).map(([slot, e]) => [slot, e.label]));

describe('the sketch marking menu', () => {
  it.each<[string, ContextInfo, SketchTool | null, Record<string, string>]>([
    [
      'nothing selected',
      { busy: false, hasSel: false, dim: null },
      null,
      { e: 'OK', w: 'Cancel', se: 'Finish 2D Sketch', ne: 'Dimension', nw: 'Line', sw: 'Circle' },
    ],
    [
      'a selection, after a tool was used',
      { busy: false, hasSel: true, dim: null },
      'rect',
      {
        e: 'OK',
        w: 'Cancel',
        se: 'Finish 2D Sketch',
        ne: 'Dimension',
        n: 'Repeat Two Point Rectangle',
        nw: 'Delete',
        sw: 'Move / Copy',
      },
    ],
    [
      'a dimension selected',
      { busy: false, hasSel: true, dim: 'd1' },
      'line',
      {
        e: 'OK',
        w: 'Cancel',
        se: 'Finish 2D Sketch',
        ne: 'Dimension',
        n: 'Edit Dimension',
        nw: 'Delete',
        sw: 'Drive Dimension',
      },
    ],
  ])('radial items with %s', (_, at, last, want) => {
    expect(labels(sketchMenu(state(), at, last))).toEqual(want);
  });

  it('lists the switches and the view, with check marks from the snap options', () => {
    const options = { ...DEFAULT_OPTIONS, snap: { ...DEFAULT_OPTIONS.snap, ortho: true, mid: false } };
    const m = sketchMenu({ sketchTool: 'select', options }, { busy: false, hasSel: false, dim: null }, null);
    expect(m.list.map((e) => e.label)).toEqual([
      'Construction',
      'Centerline',
      'Delete Constraints',
      'Fix',
      'Project Geometry',
      '-',
      'Ortho (F8)',
      'Snap to Grid (F9)',
      'Object Snaps',
      '-',
      'Look At Sketch',
      'Zoom All',
      'Finish 2D Sketch',
    ]);
    expect(m.list.filter((e) => e.check).map((e) => e.label)).toEqual(['Ortho (F8)']);
  });

  it('Cancel is disabled only when nothing is under way with Select', () => {
    const idle = { busy: false, hasSel: false, dim: null };
    expect(sketchMenu(state(), idle, null).radial.w?.disabled).toBe(true);
    expect(sketchMenu(state('line'), idle, null).radial.w?.disabled).toBe(false);
    expect(sketchMenu(state(), { ...idle, busy: true }, null).radial.w?.disabled).toBe(false);
  });

  it.each<[SketchTool, string]>([
    ['arcCenter', 'Center Point Arc'],
    ['sketchFillet', 'Fillet'],
    ['skMirror', 'SkMirror'],
    ['stretch', 'Stretch'],
  ])('names the tool %s "%s"', (tool, label) => {
    expect(toolLabel(tool)).toBe(label);
  });
});

describe('a right click in the sketch', () => {
  beforeEach(() => {
    resetStore();
    st().setOptions({ snap: { ...st().options.snap, grid: false } });
    startSketch(ORIGIN_PLANES.XY);
  });

  const twoLines = () => {
    const core = new EditorCore();
    core.tol = 1;
    core.click([0, 10]);
    core.click([30, 10]);
    core.escape();
    core.click([0, 30]);
    core.click([30, 30]);
    core.escape();
    core.escape();
    const [a, b] = st().sketch!.entities.map((e) => e.id);
    return { core, a, b };
  };

  it('selects the item under the cursor unless it is already selected', () => {
    const { core, a, b } = twoLines();
    expect(core.contextAt([15, 10])).toEqual({ busy: false, hasSel: true, dim: null });
    expect(st().sketchSel).toEqual([a]);
    st().setSketchSel([a, b]);
    core.contextAt([15, 30]);
    expect(st().sketchSel).toEqual([a, b]);
    core.contextAt([15, 50]);
    expect(st().sketchSel).toEqual([a, b]);
  });

  it('keeps the selection while a tool is busy', () => {
    const { core } = twoLines();
    st().setSketchTool('line');
    core.click([50, 50]);
    expect(core.contextAt([15, 10])).toEqual({ busy: true, hasSel: false, dim: null });
    expect(st().sketchSel).toEqual([]);
  });

  it('names the only selected dimension', () => {
    const { core } = twoLines();
    st().setSketchTool('dimension');
    core.click([15, 10]);
    core.click([15, 4]);
    core.key('2', false);
    core.key('0', false);
    core.key('Enter', false);
    st().setSketchTool('select');
    const dim = st().sketch!.constraints.find((c) => c.kind === 'distance')!;
    st().setSketchSel([dim.id]);
    expect(core.contextAt([15, 50]).dim).toBe(dim.id);
  });

  it('Edit Dimension opens the selected dimension with its value and applies a new one', () => {
    const { core } = twoLines();
    st().setSketchTool('dimension');
    core.click([15, 10]);
    core.click([15, 4]);
    ['2', '0', 'Enter'].forEach((k) => core.key(k, false));
    st().setSketchTool('select');
    const dim = st().sketch!.constraints.find((c) => c.kind === 'distance')!;
    st().setSketchSel([dim.id]);
    core.op('editDimension');
    expect(core.value).toMatchObject({ text: '20', edit: true });
    ['Backspace', 'Backspace', '3', '5', 'Enter'].forEach((k) => core.key(k, false));
    expect(core.value).toBeNull();
    const after = st().sketch!.constraints.filter((c) => c.kind === 'distance');
    expect(after.map((c) => [c.id, c.value])).toEqual([[dim.id, 35]]);
    // typing straight away replaces the offered value rather than adding to it
    core.op('editDimension');
    ['4', '2', 'Enter'].forEach((k) => core.key(k, false));
    expect(st().sketch!.constraints.find((c) => c.id === dim.id)?.value).toBe(42);
  });

  it("the menu's Cancel closes a dimension's value box opened with Select", () => {
    const { core } = twoLines();
    installSketchHooks({ op: (name) => core.op(name) });
    st().setSketchTool('dimension');
    core.click([15, 10]);
    core.click([15, 4]);
    ['2', '0', 'Enter'].forEach((k) => core.key(k, false));
    st().setSketchTool('select');
    st().setSketchSel([st().sketch!.constraints.find((c) => c.kind === 'distance')!.id]);
    core.op('editDimension');
    expect(core.contextAt([200, 200]).busy).toBe(true);
    expect(runAction('sketch.cancel')).toMatchObject({ ran: true });
    expect(core.value).toBeNull();
    installSketchHooks({});
  });

  it('without a selection, Construction only says to select geometry first', () => {
    const m = sketchMenuItems(sketchMenu(state(), { busy: false, hasSel: false, dim: null }, null), false);
    const before = st().sketch;
    m.list[0].run();
    expect(st().message?.text).toBe('Select sketch geometry first');
    expect(st().sketch).toBe(before);
  });
});
