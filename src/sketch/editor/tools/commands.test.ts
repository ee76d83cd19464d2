import { beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../../../model/store';
import { resetStore } from '../../../model/testing/storeFixtures';
import { ORIGIN_PLANES, type SketchData, type V2 } from '../../../model/types';
import { con, line, sk } from '../../fixtures';
import { EditorCore } from '../core';
import { setSketch, startSketch } from '../session';
import { closeDrive, openDrive, stepDrive, playDrive, useSketchDrive, valueAt } from './drive';

const st = () => useStore.getState();

/** An editor over the open sketch (points counted with the origin) with a pick tolerance of 1 mm (8 px of 0.125 mm). */
function editor(sketch: SketchData, sel: string[] = []): EditorCore {
  expect(setSketch(sketch)).toBe(true);
  st().setSketchSel(sel);
  const core = new EditorCore();
  core.tol = 1;
  core.wpp = 0.125;
  return core;
}

/** 0.2 pixel at 0.125 mm per pixel. */
const GAP = 0.2 * 0.125;

beforeEach(() => {
  resetStore();
  startSketch(ORIGIN_PLANES.XY);
});

interface AutoCase {
  name: string;
  pts: Record<string, V2>;
  sel: string[];
  message: string;
  points: number;
  hv: string[];
}

describe('Auto Constrain', () => {
  it.each<AutoCase>([
    {
      name: 'slanted lines whose ends lie 0.2 px apart: the ends merge',
      pts: { a: [0, 0], b: [10, 10], c: [10 + GAP, 10], d: [20, 25] },
      sel: [],
      message: 'Auto Constrain: added 1 constraint',
      points: 4,
      hv: [],
    },
    {
      name: 'nearly horizontal lines meeting 0.2 px apart: a merge and two horizontals',
      pts: { a: [0, 0], b: [10, 0.2], c: [10, 0.2 + GAP], d: [25, 0.5] },
      sel: [],
      message: 'Auto Constrain: added 3 constraints',
      points: 4,
      hv: ['horizontal', 'horizontal'],
    },
    {
      name: 'a line 1.5° off vertical becomes vertical; ends 1 mm apart stay apart',
      pts: { a: [0, 0], b: [0.26, 10], c: [1.26, 10], d: [20, 25] },
      sel: [],
      message: 'Auto Constrain: added 1 constraint',
      points: 5,
      hv: ['vertical'],
    },
    {
      name: 'a line 4° off and ends 0.8 mm apart: nothing',
      pts: { a: [0, 0], b: [10, 0.7], c: [10.8, 0.7], d: [20, 25] },
      sel: [],
      message: 'Auto Constrain: nothing to add',
      points: 5,
      hv: [],
    },
    {
      name: 'only the selected line: its ends have no partner',
      pts: { a: [0, 0], b: [10, 10], c: [10 + GAP, 10], d: [20, 25] },
      sel: ['l1'],
      message: 'Auto Constrain: nothing to add',
      points: 5,
      hv: [],
    },
  ])('$name', ({ pts, sel, message, points, hv }) => {
    const core = editor(sk(pts, [line('l1', 'a', 'b'), line('l2', 'c', 'd')]), sel);
    core.op('autoConstrain');
    expect(st().message?.text).toBe(message);
    const s = st().sketch!;
    expect(s.points).toHaveLength(points);
    expect(s.constraints.map((c) => c.kind)).toEqual(hv);
  });

  it('says there is nothing to constrain in an empty sketch', () => {
    editor(sk({}, [])).op('autoConstrain');
    expect(st().message?.text).toBe('Nothing to constrain');
  });

  it('is one undo step', () => {
    const core = editor(
      sk({ a: [0, 0], b: [10, 10], c: [10 + GAP, 10], d: [20, 25] }, [line('l1', 'a', 'b'), line('l2', 'c', 'd')]),
    );
    const steps = st().skPast.length;
    core.op('autoConstrain');
    expect(st().skPast.length).toBe(steps + 1);
  });
});

describe('Delete Constraints', () => {
  /** A horizontal l1 meeting l2 at b, l2 perpendicular to l1 with a length, l3 apart and vertical. */
  const base = () =>
    sk(
      { a: [0, 0], b: [10, 0], c: [10, 10], d: [30, 0], e: [30, 10] },
      [line('l1', 'a', 'b'), line('l2', 'b', 'c'), line('l3', 'd', 'e')],
      [
        con('horizontal', ['l1'], { id: 'h' }),
        con('perpendicular', ['l1', 'l2'], { id: 'p' }),
        con('distance', ['l2'], { id: 'dim', value: 10, name: 'd0' }),
        con('vertical', ['l3'], { id: 'v' }),
        con('fix', ['a'], { id: 'f' }),
      ],
    );

  it.each([
    [['l1'], 'Deleted 3 constraints', ['dim', 'v']],
    [['l2'], 'Deleted 1 constraint', ['h', 'dim', 'v', 'f']],
    [['a'], 'Deleted 1 constraint', ['h', 'p', 'dim', 'v']],
    [['v', 'l2'], 'Deleted 2 constraints', ['h', 'dim', 'f']],
    [['dim'], 'No geometric constraints on the selection', ['h', 'p', 'dim', 'v', 'f']],
    [[], 'Select sketch geometry first', ['h', 'p', 'dim', 'v', 'f']],
  ])('on %j: %s', (sel, message, left) => {
    editor(base(), sel).op('deleteConstraints');
    expect(st().message?.text).toBe(message);
    expect(st().sketch!.constraints.map((c) => c.id)).toEqual(left);
  });
});

describe('the Construction, Centerline and Center Point switches', () => {
  const base = () =>
    sk({ a: [0, 0], b: [10, 0], c: [5, 5] }, [line('l1', 'a', 'b'), { id: 'pt', kind: 'point', p: 'c' }]);

  it('Construction turns each selected entity over; with nothing selected it asks for geometry', () => {
    const core = editor(base(), ['l1']);
    core.op('toggleConstruction');
    expect(st().sketch!.entities[0].construction).toBe(true);
    core.op('toggleConstruction');
    expect(st().sketch!.entities[0].construction).toBeUndefined();
    st().setSketchSel([]);
    core.op('toggleConstruction');
    expect(st().message?.text).toBe('Select sketch geometry first');
  });

  it('Centerline sets construction with it; Center Point takes a point entity by its point', () => {
    const core = editor(base(), ['l1', 'c']);
    core.op('toggleCenterline');
    core.op('toggleCenterPoint');
    const [l, p] = st().sketch!.entities;
    expect(l).toMatchObject({ centerline: true, construction: true });
    expect(p).toMatchObject({ center: true });
    core.op('toggleCenterline');
    expect(st().sketch!.entities[0]).not.toHaveProperty('construction');
  });

  it.each([
    ['toggleCenterline', 'centerline'],
    ['toggleCenterPoint', 'centerPoint'],
  ])('%s with nothing selected picks the %s tool', (op, tool) => {
    editor(base()).op(op);
    expect(st().sketchTool).toBe(tool);
  });
});

describe('Drive', () => {
  const tenMm = () =>
    sk(
      { a: [0, 0, 'fixed'], b: [10, 0] },
      [line('l1', 'a', 'b')],
      [con('horizontal', ['l1']), con('distance', ['l1'], { id: 'len', value: 10, name: 'd0' })],
    );
  const length = () => {
    const s = st().sketch!;
    return s.points.find((p) => p.id === 'b')!.x;
  };

  it('runs a 10 mm length 10 → 20 in 60 steps without undo steps; closing puts back 10', () => {
    const core = editor(tenMm(), ['len']);
    const steps = st().skPast.length;
    core.op('drive');
    const d = useSketchDrive.getState().drive!;
    expect(d).toMatchObject({
      title: 'Drive d0',
      kind: 'length',
      start: 10,
      end: 20,
      steps: 60,
      repeat: 1,
      cycle: false,
    });
    playDrive(1);
    const seen: number[] = [];
    let running = true;
    while (running) {
      running = stepDrive(1);
      seen.push(length());
    }
    expect(seen).toHaveLength(60);
    expect(seen[0]).toBeCloseTo(10 + 10 / 60, 6);
    expect(seen[29]).toBeCloseTo(15, 6);
    expect(seen[59]).toBeCloseTo(20, 6);
    expect(st().skPast.length).toBe(steps);
    // reverse runs back to the start
    playDrive(-1);
    while (stepDrive(30));
    expect(length()).toBeCloseTo(10, 6);
    playDrive(1);
    stepDrive(30);
    expect(length()).toBeCloseTo(15, 6);
    closeDrive();
    expect(useSketchDrive.getState().drive).toBeNull();
    expect(length()).toBeCloseTo(10, 6);
    expect(st().sketch!.constraints.find((c) => c.id === 'len')!.value).toBe(10);
    expect(st().skPast.length).toBe(steps);
  });

  it('goes there and back when cycling, and folds each repeat', () => {
    const setup = { start: 10, end: 20, steps: 60, repeat: 2, cycle: true };
    expect([0, 0.5, 1, 1.5, 2, 3, 4].map((t) => valueAt(setup, t))).toEqual([10, 15, 20, 15, 10, 20, 10]);
    expect(valueAt({ ...setup, cycle: false }, 2)).toBe(20);
  });

  it('stops when the sketch cannot follow and says so', () => {
    // b must stay 10 mm from the fixed c on the line's axis: the length cannot change
    const s = sk(
      { a: [0, 0, 'fixed'], b: [10, 0], c: [20, 0, 'fixed'] },
      [line('l1', 'a', 'b'), line('l2', 'b', 'c')],
      [
        con('horizontal', ['l1']),
        con('distance', ['l1'], { id: 'len', value: 10, name: 'd0' }),
        con('distance', ['l2'], { id: 'gap', value: 10, name: 'd1' }),
      ],
    );
    editor(s, ['len']).op('drive');
    playDrive(1);
    for (let i = 0; i < 60 && stepDrive(1); i++);
    expect(useSketchDrive.getState().drive!.dir).toBe(0);
    expect(st().message).toMatchObject({ text: 'Drive stopped: the mechanism cannot move further', level: 'error' });
    closeDrive();
  });

  it("the marking menu's Drive Dimension drives the selected dimension", () => {
    editor(tenMm(), ['len']).op('driveDimension');
    expect(useSketchDrive.getState().drive?.dimId).toBe('len');
    closeDrive();
  });

  it('asks for a driving dimension when none is selected', () => {
    editor(tenMm(), ['l1']).op('drive');
    expect(st().message?.text).toBe('Select a driving dimension to drive (an angle or length)');
    expect(useSketchDrive.getState().drive).toBeNull();
    openDrive(st().sketch!.constraints[1]);
    expect(useSketchDrive.getState().drive).not.toBeNull();
    st().finishSketch();
    expect(useSketchDrive.getState().drive).toBeNull();
  });
});
