// Starting and editing commands on the design store: the refusals and what they leave, the
// working state a start replaces, and what an edit opens.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { RebuildResult } from '../report';
import type { Command } from '../session';
import { emptySketch, type Feature } from '../types';
import { resetStore } from '../testing/storeFixtures';
import { formHooks, installSketchHooks, useStore } from './index';

const st = () => useStore.getState();

const sketch = (id: string, regions = 1): Feature => ({
  id,
  name: `Sketch-${id}`,
  type: 'sketch',
  plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
  sketch: emptySketch(),
  geom: [],
  regions: Array.from({ length: regions }, () => ({ loops: [] })),
});
const point = (n: number): Feature => ({ id: `w${n}`, name: `Point${n}`, type: 'workPoint', point: [n, 0, 0] });

const withBody = (): RebuildResult => ({
  features: [],
  bodies: [{ volume: 1000, area: 600, cog: [0, 0, 0], bbox: [0, 0, 0, 10, 10, 10] }],
  meshes: [],
});

beforeEach(() => resetStore());
afterEach(() => installSketchHooks({}));

describe('startCommand and okCommand', () => {
  it('starts an extrusion on the only sketch and confirms it as one undo step', () => {
    useStore.setState({ features: [sketch('s1')] });
    expect(st().startCommand('extrude')).toBe(true);
    const cmd = st().command!;
    expect(cmd.kind).toBe('extrude');
    expect(cmd.pick).toBe('region');
    expect(cmd.draft).toMatchObject({ name: 'Extrusion1', sketch: 's1', regions: [0], distance: 10 });
    expect(cmd.start).toBe(cmd.draft);
    st().okCommand();
    expect(st().command).toBeNull();
    expect(st().features.map((f) => f.name)).toEqual(['Sketch-s1', 'Extrusion1']);
    expect(st().past).toHaveLength(1);
    st().undo();
    expect(st().features).toHaveLength(1);
  });

  it('cancel leaves the part unchanged', () => {
    useStore.setState({ features: [sketch('s1')] });
    st().startCommand('extrude');
    st().cancelCommand();
    expect(st().command).toBeNull();
    expect(st().features).toHaveLength(1);
    expect(st().past).toHaveLength(0);
  });

  it('edits a feature in place', () => {
    useStore.setState({ features: [sketch('s1')], result: withBody() });
    st().startCommand('extrude');
    st().okCommand();
    const id = st().features[1].id;
    st().editFeature(id);
    expect(st().command).toMatchObject({ kind: 'extrude', editId: id, pick: 'region' });
    st().updateDraft({ distance: 4 });
    st().okCommand();
    expect(st().features[1]).toMatchObject({ id, distance: 4 });
    expect(st().past).toHaveLength(2);
  });
});

describe('refused starts', () => {
  it.each<[string, Command['kind'], Partial<ReturnType<typeof st>>, string]>([
    ['a fillet without a body', 'fillet', { features: [sketch('s1')] }, 'Create a solid body first'],
    ['a rib without body or sketch: the body first', 'rib', {}, 'Create a solid body first'],
    [
      'an extrusion whose only sketch is rolled back',
      'extrude',
      { features: [point(1), sketch('s1')], marker: 1 },
      'Create a sketch first',
    ],
  ])('%s', (_name, kind, state, message) => {
    useStore.setState(state);
    expect(st().startCommand(kind)).toBe(false);
    expect(st().command).toBeNull();
    expect(st().message).toEqual({ text: message, level: 'error' });
  });

  it('leaves a running command as it was when a surface start is refused', () => {
    st().startCommand('workPlane');
    const running = st().command;
    expect(st().startSurface('extrude')).toBe(false);
    expect(st().command).toBe(running);
    expect(st().showOriginPlanes).toBe(true);
  });

  it('finishes an open sketch before it looks for one', () => {
    const finish = vi.fn(() => useStore.setState({ mode: 'model', features: [sketch('s1')] }));
    installSketchHooks({ finish });
    useStore.setState({ mode: 'sketch' });
    expect(st().startCommand('extrude')).toBe(true);
    expect(finish).toHaveBeenCalledOnce();
  });
});

describe('a started command', () => {
  it('replaces a running one, clears the selection and the measurement, and shows the origin planes to pick', () => {
    useStore.setState({
      features: [sketch('s1')],
      result: withBody(),
      selection: [{ kind: 'face', body: 0, index: 1 }],
      measure: { pts: [] },
      pickingSketchPlane: true,
      message: { text: 'Select a plane or a planar face to sketch on', level: 'info' },
    });
    st().startCommand('extrude');
    st().startCommand('mirror');
    expect(st()).toMatchObject({
      command: { kind: 'mirror', pick: 'plane' },
      selection: [],
      measure: null,
      pickingSketchPlane: false,
      showOriginPlanes: true,
      message: null,
    });
    st().startCommand('fillet');
    expect(st().showOriginPlanes).toBe(false);
    expect(st().past).toHaveLength(0);
  });

  it('names over the active features only and lands at the marker, which moves on', () => {
    useStore.setState({ features: [sketch('s1'), point(1), point(2), point(3)], marker: 2 });
    st().startCommand('workPoint');
    expect(st().command!.draft.name).toBe('WorkPoint2');
    st().okCommand();
    expect(st().features.map((f) => f.name)).toEqual(['Sketch-s1', 'Point1', 'WorkPoint2', 'Point2', 'Point3']);
    expect(st().marker).toBe(3);
  });

  it('starts a surface from all curves of the sketch, which may be confirmed as it is', () => {
    useStore.setState({ features: [sketch('s1', 0)], result: withBody() });
    st().startSurface('extrude');
    expect(st().command).toMatchObject({ pick: 'curves', draft: { surface: true, operation: 'new', curves: [] } });
    st().okCommand();
    expect(st().features).toHaveLength(2);
  });
});

describe('editFeature', () => {
  const five = () => [sketch('s1'), point(1), point(2), point(3), point(4)];

  it('opens the feature as it is, whatever the marker, and ignores what is gone', () => {
    useStore.setState({ features: five(), marker: 1, selection: [{ kind: 'plane', label: 'XY' }] });
    st().editFeature('nope');
    expect(st().command).toBeNull();
    st().editFeature('w2');
    const cmd = st().command!;
    expect(cmd).toMatchObject({ kind: 'workPoint', editId: 'w2', pick: 'point3d' });
    expect(cmd.draft).toEqual(cmd.start);
    expect(cmd.draft).not.toBe(cmd.start);
    expect(st().selection).toEqual([]);
  });

  it('hands sketches to the sketcher and forms to the form environment, and leaves imports alone', () => {
    const edit = vi.fn();
    const formEdit = vi.fn();
    installSketchHooks({ edit });
    formHooks.edit = formEdit;
    const form: Feature = { id: 'm1', name: 'Form1', type: 'form', verts: [], faces: [] } as unknown as Feature;
    const imported: Feature = { id: 'i1', name: 'a.step', type: 'import', path: '/a.step' };
    useStore.setState({ features: [sketch('s1'), form, imported] });
    st().editFeature('s1');
    st().editFeature('m1');
    st().editFeature('i1');
    delete formHooks.edit;
    expect(edit).toHaveBeenCalledWith('s1');
    expect(formEdit).toHaveBeenCalledWith('m1');
    expect(st().command).toBeNull();
  });

  it('ends when the edited feature is deleted: nothing else goes, and undo brings it back', () => {
    useStore.setState({ features: five() });
    st().editFeature('w2');
    st().deleteFeature('w2');
    expect(st().command).toBeNull();
    expect(st().features.map((f) => f.id)).toEqual(['s1', 'w1', 'w3', 'w4']);
    st().undo();
    expect(st().features.map((f) => f.id)).toEqual(['s1', 'w1', 'w2', 'w3', 'w4']);
  });
});
