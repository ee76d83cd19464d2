// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../../model/store';
import { withEnvironments } from '../../model/testing/environments';
import { resetStore } from '../../model/testing/storeFixtures';
import type { BodyMesh, RebuildResult } from '../../model/report';
import type { Feature, FeatureOf, V3 } from '../../model/types';
import { extrude, moveBody, sketchOf, workPlane } from '../../viewport/testing/ruleFeatures';
import { click, settle, typeInto, unmountAll } from '../../widgets/testing/dom';
import { flange, mirror, openDialog, patternRect, sketch3dOf } from '../testing/dialogKit';
import { sketchEnvironment } from '../../sketch/editor/environment';
import { axisName } from './axes';
import { UCS_ALIGNED_MESSAGE } from '../../model/commands';

const bodies = (n: number): Pick<RebuildResult, 'bodies'> & RebuildResult =>
  ({ features: [], bodies: Array.from({ length: n }, () => ({ volume: 1, area: 1 })), meshes: [] }) as never;
const meshes = (n: number) => Array.from({ length: n }, () => ({}) as BodyMesh);

beforeEach(() => {
  resetStore();
  useStore.setState({ features: [sketchOf('s1')] });
});
afterEach(unmountAll);

describe('AxisPicker', () => {
  it.each([
    [[0, 0, -1], 'Z'],
    [[0, 0, 1], 'Z'],
    [[1, 0, 0], 'X'],
    [[0.6, 0.8, 0], null],
    [[1, 1, 0], null],
  ] as [V3, string | null][])('marks the letter of %j: %s', (axis, letter) => {
    const d = openDialog(moveBody({ rotateAxis: axis }));
    const on = [...d.host.querySelectorAll('[aria-label="Rotate about"] button.on')].map((b) => b.textContent);
    expect(on).toEqual(letter ? [letter] : []);
  });

  it('names (1, 1, 0) custom and a negative axis with its sign', () => {
    expect(axisName([1, 1, 0])).toBe('custom');
    expect(axisName([0, -1, 0])).toBe('-Y');
    expect(axisName([0, 0, 0])).toBe('custom');
  });

  it('a letter sets the positive axis and Flip turns it round', () => {
    const d = openDialog(moveBody({ rotateAxis: [0, 0, 1] }));
    click(d.choice('Rotate about', 'X'));
    expect(d.draft<FeatureOf<'moveBody'>>().rotateAxis).toEqual([1, 0, 0]);
    click(d.host.querySelector('[aria-label="Flip Rotate about"]')!);
    expect(d.draft<FeatureOf<'moveBody'>>().rotateAxis).toEqual([-1, 0, 0]);
  });
});

describe('mirror plane', () => {
  const marked = (d: ReturnType<typeof openDialog>) =>
    [...d.host.querySelectorAll('[aria-label="Mirror plane"] button.on')].map((b) => b.textContent);

  it('marks XY for the normal (0, 0, -1) through the origin, nothing through (0, 0, 5)', () => {
    expect(marked(openDialog(mirror({ normal: [0, 0, -1] })))).toEqual(['XY']);
    unmountAll();
    expect(marked(openDialog(mirror({ normal: [0, 0, -1], origin: [0, 0, 5] })))).toEqual([]);
  });

  it('a plane button puts the plane through the origin', () => {
    const d = openDialog(mirror({ origin: [0, 0, 5] }));
    click(d.choice('Mirror plane', 'XZ'));
    expect(d.draft<FeatureOf<'mirror'>>()).toMatchObject({ origin: [0, 0, 0], normal: [0, 1, 0] });
  });
});

describe('PatternSource', () => {
  const solid = (id: string, type: Feature['type'], extra: object = {}) =>
    ({ ...extrude({ id, name: id }), type, ...extra }) as Feature;

  it('lists every solid kind before the feature, not suppressed ones, and keeps the last checked', () => {
    settle(() =>
      useStore.setState({
        features: [
          sketchOf('s1'),
          solid('E1', 'extrude'),
          solid('Sw1', 'sweep'),
          solid('C1', 'coil'),
          solid('Off', 'extrude', { suppressed: true }),
          solid('Em1', 'emboss'),
        ],
      }),
    );
    const d = openDialog(mirror({ features: ['C1'] }));
    const rows = () => [...d.host.querySelectorAll('.check-row')];
    expect(rows().map((r) => r.textContent)).toEqual(['E1', 'Sw1', 'C1', 'Em1']);
    // the last checked feature cannot be unchecked
    click(rows()[2].querySelector('input')!);
    expect(d.draft<FeatureOf<'mirror'>>().features).toEqual(['C1']);
    click(rows()[1].querySelector('input')!);
    expect(d.draft<FeatureOf<'mirror'>>().features).toEqual(['C1', 'Sw1']);
    click(d.choice('Pattern', 'Whole body'));
    expect(d.draft<FeatureOf<'mirror'>>().features).toEqual([]);
    expect(d.toggle('Merge with original')).toBeTruthy();
    click(d.choice('Pattern', 'Features'));
    expect(d.draft<FeatureOf<'mirror'>>().features).toEqual(['Em1']);
  });

  it('edits list only the features before the edited one', () => {
    settle(() => useStore.setState({ features: [solid('E1', 'extrude'), mirror(), solid('E2', 'extrude')] }));
    const d = openDialog(mirror({ features: ['E1'] }), 'none', { editId: 'fmi' });
    expect([...d.host.querySelectorAll('.check-row')].map((r) => r.textContent)).toEqual(['E1']);
  });
});

describe('BodyPicker and Combine', () => {
  it('shows no body list for one body and counts the bodies before the command', () => {
    settle(() => useStore.setState({ result: bodies(1) }));
    const one = openDialog(patternRect());
    expect(one.select('Body')).toBeNull();
    unmountAll();
    // a preview that joined the two bodies does not shrink the lists
    settle(() => useStore.setState({ baseMeshes: meshes(2), result: bodies(1) }));
    const d = openDialog({
      id: 'fc',
      name: 'Combine1',
      type: 'combine',
      base: 0,
      tools: [1],
      operation: 'join',
      keepTools: false,
    });
    expect([...d.select('Base')!.options].map((o) => o.text)).toEqual(['Body 1', 'Body 2']);
    expect([...d.host.querySelectorAll('.check-row')].map((r) => r.textContent)).toEqual(['Body 2']);
    settle(() => {
      d.select('Base')!.value = '1';
      d.select('Base')!.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(d.draft<FeatureOf<'combine'>>()).toMatchObject({ base: 1, tools: [] });
    expect([...d.host.querySelectorAll('.check-row')].map((r) => r.textContent)).toEqual(['Body 1']);
  });
});

describe('work plane', () => {
  type Plane = FeatureOf<'workPlane'>;

  it('Offset → Angle → Offset → Angle keeps the angle typed before', () => {
    const d = openDialog(workPlane({ offset: 5 }), 'plane');
    click(d.button('Angle'));
    expect(d.draft<Plane>()).toMatchObject({ method: 'angle', angle: 45, offset: 0 });
    typeInto(d.input('Angle'), '30');
    click(d.button('Offset'));
    expect(d.draft<Plane>().method).toBe('offset');
    click(d.button('Angle'));
    expect(d.draft<Plane>().angle).toBe(30);
    expect(d.input('Angle').value).toBe('30');
  });

  it('turns about an origin axis in the base and refuses one square to it', () => {
    const d = openDialog(workPlane({ method: 'angle', angle: 90 }), 'plane');
    click(d.choice('Or turn around X / Y / Z', 'X'));
    const p = d.draft<Plane>();
    expect(p.axis).toEqual({ origin: [0, 0, 0], dir: [1, 0, 0] });
    expect(p.plane.normal[1]).toBeCloseTo(-1, 9);
    click(d.choice('Or turn around X / Y / Z', 'Z'));
    expect(useStore.getState().message?.level).toBe('error');
    expect(d.draft<Plane>().axis).toEqual({ origin: [0, 0, 0], dir: [1, 0, 0] });
  });

  it('an offset moves the stored plane and the base buttons name the origin plane', () => {
    const d = openDialog(workPlane(), 'plane');
    expect(d.host.querySelector('.pick-count')?.textContent).toBe('XY plane');
    typeInto(d.input('Offset'), '20');
    expect(d.draft<Plane>().plane.origin).toEqual([0, 0, 20]);
    click(d.button('YZ'));
    expect(d.draft<Plane>().plane.origin).toEqual([20, 0, 0]);
  });
});

describe('sheet metal', () => {
  it('a hem shows twice its bend radius as the gap and stores half the typed gap', () => {
    const d = openDialog(flange({ hem: true, bendRadius: 0.5 }), 'edge');
    expect(d.input('Gap').value).toBe('1');
    expect(d.inputs('Angle')).toHaveLength(0);
    typeInto(d.input('Gap'), '3');
    expect(d.draft<FeatureOf<'smFlange'>>().bendRadius).toBe(1.5);
    expect(d.input('Gap').value).toBe('3');
  });

  it("a face's thickness, bend radius and K-factor go into the document's style too", () => {
    const d = openDialog(
      {
        id: 'sf',
        name: 'Face1',
        type: 'smFace',
        sketch: 's1',
        regions: [0],
        thickness: 2,
        bendRadius: 2,
        kFactor: 0.44,
        reverse: false,
      },
      'region',
    );
    typeInto(d.input('Thickness'), '3');
    typeInto(d.input('K-factor'), '0.3');
    expect(useStore.getState().sheet).toMatchObject({ thickness: 3, kFactor: 0.3 });
    expect(d.draft<FeatureOf<'smFace'>>()).toMatchObject({ thickness: 3, kFactor: 0.3 });
  });
});

describe('3D sketch', () => {
  type K = FeatureOf<'sketch3d'>;
  // the sketch environment adds the constraints to the rows
  let unregister = (): void => {};
  beforeEach(() => {
    unregister = withEnvironments(sketchEnvironment);
  });
  afterEach(() => unregister());
  const four = () =>
    sketch3dOf(
      [
        [0, 0, 0],
        [10, 0, 0],
        [10, 10, 0],
        [0, 10, 0],
      ],
      [
        { id: 'c1', kind: 'length', a: 2, value: 10 },
        { id: 'c2', kind: 'length', a: 0, value: 10 },
        { id: 'c3', kind: 'axisX', a: 1 },
        { id: 'c4', kind: 'fix', a: 1 },
      ],
    );

  it('Delete P2 renumbers the points and keeps the length of the old S3 on S2', () => {
    const d = openDialog(four(), 'edit3d');
    click(d.host.querySelectorAll('.point-row')[1]);
    expect(useStore.getState().command!.sel).toBe(1);
    click(d.button('Delete P2'));
    const k = d.draft<K>();
    expect(k.points).toEqual([
      [0, 0, 0],
      [10, 10, 0],
      [0, 10, 0],
    ]);
    expect(k.constraints).toEqual([{ id: 'c1', kind: 'length', a: 1, value: 10 }]);
    expect([...d.host.querySelectorAll('.point-row .group-label')].map((l) => l.textContent)).toEqual([
      'P1',
      'P2',
      'P3',
    ]);
    expect(useStore.getState().command!.sel).toBeUndefined();
  });

  it('Remove last point drops the constraints on it; adding a point brings none back', () => {
    const d = openDialog(four(), 'point3d');
    click(d.button('Remove last point'));
    expect(d.draft<K>().points).toHaveLength(3);
    expect(d.draft<K>().constraints!.map((c) => c.id)).toEqual(['c2', 'c3', 'c4']);
    click(d.button('+ Add point (+X 10)'));
    expect(d.draft<K>().points[3]).toEqual([20, 10, 0]);
    expect(d.draft<K>().constraints!.map((c) => c.id)).toEqual(['c2', 'c3', 'c4']);
  });

  it('switches between adding and editing with no point selected', () => {
    const d = openDialog(four(), 'point3d', { sel: 2 });
    click(d.button('Edit points'));
    expect(useStore.getState().command).toMatchObject({ pick: 'edit3d', sel: undefined });
    expect(d.text()).toContain('Shift = 0.1 mm steps.');
    // the constraints of the points and segments come with the rows
    expect(d.host.querySelector('.command-body .sk3-panel')).not.toBeNull();
  });
});

describe('UCS', () => {
  it('refuses X and Y along one line with a message', () => {
    const d = openDialog({ id: 'u', name: 'UCS1', type: 'ucs', origin: [0, 0, 0], xDir: [1, 0, 0], yDir: [0, 1, 0] });
    click(d.choice('X axis', 'Y'));
    expect(useStore.getState().message).toMatchObject({ text: UCS_ALIGNED_MESSAGE, level: 'error' });
    expect(d.draft<FeatureOf<'ucs'>>().xDir).toEqual([1, 0, 0]);
    click(d.choice('X axis', 'Z'));
    expect(d.draft<FeatureOf<'ucs'>>().xDir).toEqual([0, 0, 1]);
  });
});
