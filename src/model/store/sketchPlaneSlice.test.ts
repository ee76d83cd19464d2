// Starting a sketch from the model: at once on a selected plane or planar face when a sketcher is
// there to open it, else by asking for a plane; and the sketch tool and selection in a sketch.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Sel } from '../session';
import { runAction } from '../actions';
import { ORIGIN_PLANES } from '../types';
import { resetStore } from '../testing/storeFixtures';
import { installSketchHooks, useStore } from './index';

const st = () => useStore.getState();

beforeEach(() => resetStore());
afterEach(() => installSketchHooks({}));

describe('beginSketchPlanePick', () => {
  it('asks for a plane, ending a running command, and goes back to the model from another environment', () => {
    useStore.setState({ env: 'render', selection: [{ kind: 'edge', body: 0, index: 3 }], measure: { pts: [] } });
    st().startCommand('workAxis');
    st().beginSketchPlanePick('circle');
    expect(st()).toMatchObject({
      env: 'model',
      command: null,
      pendingTool: 'circle',
      measure: null,
      pickingSketchPlane: true,
      showOriginPlanes: true,
      selection: [],
      message: { text: 'Select a plane or a planar face to sketch on', level: 'info' },
    });
    st().cancelCommand();
    expect(st()).toMatchObject({ pickingSketchPlane: false, message: null });
  });

  it('keeps the sheet-metal environment', () => {
    useStore.setState({ env: 'sheet' });
    st().beginSketchPlanePick();
    expect(st()).toMatchObject({ env: 'sheet', pendingTool: null, pickingSketchPlane: true });
  });

  it.each<[string, Sel, object]>([
    [
      'a work plane, which the sketch follows',
      { kind: 'plane', label: 'Plane1', work: 'wp1', plane: { origin: [0, 0, 5], xDir: [1, 0, 0], normal: [0, 0, 1] } },
      [{ origin: [0, 0, 5], xDir: [1, 0, 0], normal: [0, 0, 1] }, { onPlane: 'wp1' }],
    ],
    [
      'a planar face, which the sketch is attached to',
      { kind: 'face', body: 0, index: 2, point: [3, 4, 7], normal: [0, 0, 1] },
      [{ origin: [0, 0, 7], normal: [0, 0, 1] }, { attach: { point: [3, 4, 7], normal: [0, 0, 1] } }],
    ],
  ])('starts a sketch at once on %s', (_name, item, args) => {
    const start = vi.fn();
    installSketchHooks({ start });
    useStore.setState({ selection: [item] });
    st().beginSketchPlanePick();
    expect(start).toHaveBeenCalledOnce();
    expect(start.mock.calls[0]).toMatchObject(args);
    expect(st().pickingSketchPlane).toBe(false);
  });
});

describe('sketching on an origin plane from the browser', () => {
  it.each(['XY', 'XZ', 'YZ'] as const)(
    'starts a sketch on %s at once, whatever was selected, in either environment',
    (name) => {
      const start = vi.fn();
      installSketchHooks({ start });
      useStore.setState({
        env: 'sheet',
        selection: [{ kind: 'face', body: 0, index: 2, point: [3, 4, 7], normal: [0, 0, 1] }],
      });
      expect(runAction(`sketch.on${name}`, { via: 'click' }).ran).toBe(true);
      expect(start).toHaveBeenCalledOnce();
      expect(start.mock.calls[0]).toEqual([ORIGIN_PLANES[name], {}]);
      expect(st()).toMatchObject({ env: 'sheet', pickingSketchPlane: false });
    },
  );
});

describe('setSketchTool', () => {
  it('keeps the sketch selection for the tools that work on it and clears it for the others', () => {
    useStore.setState({ mode: 'sketch', sketchSel: ['e1', 'e2'] });
    st().setSketchTool('move');
    expect(st()).toMatchObject({ sketchTool: 'move', sketchSel: ['e1', 'e2'] });
    st().setSketchTool('line');
    expect(st()).toMatchObject({ sketchTool: 'line', sketchSel: [] });
    st().setSketchSel(['e3']);
    expect(st().sketchSel).toEqual(['e3']);
  });

  it('outside a sketch first asks where to sketch', () => {
    st().setSketchTool('rect');
    expect(st()).toMatchObject({ pickingSketchPlane: true, pendingTool: 'rect', sketchTool: 'select' });
  });
});
