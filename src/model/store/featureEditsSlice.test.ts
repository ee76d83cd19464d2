import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Command, Sel } from '../session';
import { FEATURE_TYPES, HIDEABLE_TYPES, emptySketch, type Feature, type FeatureType } from '../types';
import { axisOnSketch3d, part, resetStore } from '../testing/storeFixtures';
import { installSketchHooks, useStore, type StoreState } from './index';

const st = () => useStore.getState();
const ids = () => st().features.map((f) => f.id);
const five = () => [1, 2, 3, 4, 5].map(part);

/** Counts the store's updates while `run` runs. */
function updatesDuring(run: () => void): number {
  let n = 0;
  const stop = useStore.subscribe(() => n++);
  run();
  stop();
  return n;
}

beforeEach(resetStore);
afterEach(() => installSketchHooks({}));

describe('select', () => {
  const faceA: Sel = { kind: 'face', body: 0, point: [1, 0, 0], label: 'Face' };
  // the point where it was clicked does not make another item of the same face
  const faceA2: Sel = { ...faceA, point: [2, 2, 0] };
  const faceB: Sel = { kind: 'face', body: 1, point: [1, 0, 0], label: 'Face' };
  const xy: Sel = { kind: 'plane', label: 'XY Plane' };
  const xz: Sel = { kind: 'plane', label: 'XZ Plane' };

  it.each<[string, Sel[], Sel, boolean | 'add' | 'remove', Sel[]]>([
    ['a plain click selects the item alone', [faceB, xy], faceA, false, [faceA]],
    ['a plain click on the only selected item clears it', [faceA], faceA2, false, []],
    ['a plain click on one of several keeps it alone', [faceA, faceB], faceA2, false, [faceA2]],
    ['toggling adds an item', [faceB], faceA, true, [faceB, faceA]],
    ['toggling removes the same item', [faceB, faceA], faceA2, true, [faceB]],
    ['adding appends', [xy], xz, 'add', [xy, xz]],
    ['adding the same item again changes nothing', [faceA], faceA2, 'add', [faceA]],
    ['removing takes the same item out', [faceA, xy], faceA2, 'remove', [xy]],
    ['removing what is not selected changes nothing', [xy], faceB, 'remove', [xy]],
    ['planes differ by their label', [xy], xz, true, [xy, xz]],
  ])('%s', (_name, before, item, additive, after) => {
    useStore.setState({ selection: before });
    st().select(item, additive);
    expect(st().selection).toEqual(after);
  });

  it('clears the selection, and sets the feature selection apart from it', () => {
    useStore.setState({ selection: [xy] });
    st().selectFeature('f2');
    expect(st()).toMatchObject({ featureSel: 'f2', selection: [xy] });
    st().clearSelection();
    expect(st()).toMatchObject({ featureSel: 'f2', selection: [] });
    st().selectFeature(null);
    expect(st().featureSel).toBeNull();
  });
});

describe('deleteFeature', () => {
  it.each<[number | null, string, string[], number | null]>([
    [null, 'f2', ['f1', 'f3', 'f4', 'f5'], null],
    [2, 'f1', ['f2', 'f3', 'f4', 'f5'], 1], // in front of the marker: the marker moves back
    [2, 'f2', ['f1', 'f3', 'f4', 'f5'], 1],
    [2, 'f3', ['f1', 'f2', 'f4', 'f5'], 2], // the first rolled-back feature: the marker stays
    [2, 'f5', ['f1', 'f2', 'f3', 'f4'], 2],
    [0, 'f1', ['f2', 'f3', 'f4', 'f5'], 0],
  ])('with the marker at %s, deleting %s leaves %j and the marker at %s', (marker, id, left, after) => {
    useStore.setState({ features: five(), marker });
    const n = updatesDuring(() => st().deleteFeature(id));
    expect(n).toBe(1);
    expect(ids()).toEqual(left);
    expect(st()).toMatchObject({ marker: after, dirty: true });
    expect(st().past).toHaveLength(1);
  });

  it('clears the feature selection only when it named the deleted feature, and undo brings it back', () => {
    useStore.setState({ features: five(), featureSel: 'f4' });
    st().deleteFeature('f1');
    expect(st().featureSel).toBe('f4');
    st().deleteFeature('f4');
    expect(st().featureSel).toBeNull();
    st().undo();
    st().undo();
    expect(ids()).toEqual(['f1', 'f2', 'f3', 'f4', 'f5']);
  });

  it('leaves a running command alone', () => {
    const command: Command = {
      kind: 'fillet',
      draft: { id: 'f9', name: 'Fillet1', type: 'fillet', edges: [], radius: 1 },
      pick: 'edge',
    };
    useStore.setState({ features: five(), command });
    st().deleteFeature('f3');
    expect(st().command).toBe(command);
  });

  const sketchFeature: Feature = {
    id: 's1',
    name: 'Sketch1',
    type: 'sketch',
    plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
    sketch: emptySketch(),
    geom: [],
    regions: [],
  };
  const openSketch: Partial<StoreState> = {
    features: [part(1), sketchFeature],
    mode: 'sketch',
    editSketchId: 's1',
    sketch: emptySketch(),
    skPast: [emptySketch()],
    sketchTool: 'line',
  };

  it('cancels the open sketch through the sketcher before deleting it', () => {
    const seen: string[][] = [];
    installSketchHooks({
      finish: () => {
        throw new Error('a deleted sketch is not finished');
      },
      cancel: () => {
        seen.push(ids());
        useStore.setState({ mode: 'model', editSketchId: null, sketch: null });
      },
    });
    useStore.setState(openSketch);
    st().deleteFeature('s1');
    expect(seen).toEqual([['f1', 's1']]);
    expect(ids()).toEqual(['f1']);
    expect(st()).toMatchObject({ mode: 'model', editSketchId: null });
  });

  it('closes the open sketch itself when no sketcher is there to cancel it', () => {
    useStore.setState(openSketch);
    st().deleteFeature('s1');
    expect(ids()).toEqual(['f1']);
    expect(st()).toMatchObject({ mode: 'model', editSketchId: null, sketch: null, skPast: [], sketchTool: 'select' });
    expect(st().past).toHaveLength(1);
  });
});

describe('toggleSuppress and renameFeature, and edits of a feature that is gone', () => {
  it('writes suppressed as true, then false, one undo step each', () => {
    useStore.setState({ features: five() });
    st().toggleSuppress('f2');
    expect(st().features[1].suppressed).toBe(true);
    st().toggleSuppress('f2');
    expect(st().features[1]).toHaveProperty('suppressed', false);
    expect(st().past).toHaveLength(2);
    expect(st().dirty).toBe(true);
    st().undo();
    expect(st().features[1].suppressed).toBe(true);
  });

  it('renames to any text as one undo step', () => {
    useStore.setState({ features: five() });
    st().renameFeature('f3', 'Bracket');
    st().renameFeature('f3', '');
    expect(st().features.map((f) => f.name)).toEqual(['Body1', 'Body2', '', 'Body4', 'Body5']);
    expect(st().past).toHaveLength(2);
    st().undo();
    expect(st().features[2].name).toBe('Bracket');
  });

  it.each<[string, (s: StoreState) => void]>([
    ['delete', (s) => s.deleteFeature('nope')],
    ['suppress', (s) => s.toggleSuppress('nope')],
    ['rename', (s) => s.renameFeature('nope', 'X')],
  ])('does nothing to %s a feature that is gone', (_name, edit) => {
    useStore.setState({ features: five() });
    const before = st();
    edit(st());
    expect(st()).toBe(before);
  });
});

describe('toggleHidden', () => {
  /** A record of the kind with only the common fields: enough for what hiding looks at. */
  const ofKind = (type: FeatureType): Feature => ({ id: 'x', name: 'X', type }) as Feature;

  it.each(FEATURE_TYPES)('hides a %s only when it is a drawn-only kind', (type) => {
    useStore.setState({ features: [part(1), ofKind(type)], dirty: false });
    const before = st();
    st().toggleHidden('x');
    if (HIDEABLE_TYPES.includes(type as (typeof HIDEABLE_TYPES)[number])) {
      expect(st().features[1]).toMatchObject({ hidden: true });
      expect(st()).toMatchObject({ dirty: false, past: [] });
      st().toggleHidden('x');
      expect(st().features[1]).toMatchObject({ hidden: false });
    } else {
      expect(st()).toBe(before);
    }
  });
});

describe('dependants of an edited feature', () => {
  const axisDir = () => {
    const f = st().features[1];
    return f.type === 'workAxis' ? f.dir : null;
  };

  it.each<[string, (s: StoreState) => void, number[]]>([
    ['a commit of the list makes them follow', (s) => s.commit(axisOnSketch3d()), [0, 0, 1]],
    ['suppressing, a commit, makes them follow', (s) => s.toggleSuppress('ax'), [0, 0, 1]],
    ['hiding replaces the list as it stands', (s) => s.toggleHidden('k'), [1, 0, 0]],
  ])('%s', (_name, edit, dir) => {
    useStore.setState({ features: axisOnSketch3d() });
    edit(st());
    expect(axisDir()).toEqual(dir);
  });
});

describe('addImport and addDerive', () => {
  it.each<[string, (s: StoreState, path: string) => void, 'import' | 'derive', string, string]>([
    ['an import', (s, p) => s.addImport(p), 'import', '/home/ana/parts/bracket.step', 'bracket.step'],
    ['a derived part', (s, p) => s.addDerive(p), 'derive', 'C:\\parts\\base plate.plovex', 'base plate.plovex'],
    ['a path with both separators', (s, p) => s.addImport(p), 'import', 'D:\\cad/lib\\m8.stp', 'm8.stp'],
  ])('adds %s named after its file, at the end without a marker', (_name, add, type, path, name) => {
    useStore.setState({ features: [part(1)] });
    add(st(), path);
    const added = st().features[1];
    expect(added).toMatchObject({ type, name, path });
    expect(added.id).toMatch(/^f/);
    expect(added.id).not.toBe('f1');
    expect(st()).toMatchObject({ marker: null, dirty: true });
    expect(st().past).toHaveLength(1);
  });

  it('inserts in front of the first rolled-back feature and moves the marker on, in one update', () => {
    useStore.setState({ features: five(), marker: 2 });
    const n = updatesDuring(() => st().addImport('/p/new.step'));
    expect(n).toBe(1);
    expect(st().features.map((f) => f.name)).toEqual(['Body1', 'Body2', 'new.step', 'Body3', 'Body4', 'Body5']);
    expect(st().marker).toBe(3);
  });

  it('gives two imports of the same file different ids', () => {
    vi.useFakeTimers({ now: 1_700_000_000_000 });
    try {
      st().addImport('/p/a.step');
      st().addImport('/p/a.step');
    } finally {
      vi.useRealTimers();
    }
    expect(new Set(ids()).size).toBe(2);
  });
});
