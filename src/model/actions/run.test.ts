// Running actions on the real design store: shortcuts reach the right history, disabled ones
// leave the store untouched, and the real actions change what the ribbon, menus and keys promise.
// @vitest-environment jsdom
import { beforeEach, describe, expect, it, onTestFinished } from 'vitest';
import { registerEnvironment } from '../input';
import { useStore, type StoreState } from '../store';
import { emptySketch, type Feature } from '../types';
import { runAction, runKey } from '.';

const initial = useStore.getState();
const st = () => useStore.getState();
const ids = () => st().features.map((f) => f.id);

const point = (n: number): Feature => ({ id: `f${n}`, name: `Point${n}`, type: 'workPoint', point: [n, 0, 0] });
const running = {
  kind: 'extrude',
  draft: { id: 'f9', name: 'Extrusion1', type: 'extrude' },
  pick: 'region',
} as StoreState['command'];
const ctrl = (key: string, shiftKey = false) => ({ key, ctrlKey: true, shiftKey });

beforeEach(() => {
  useStore.setState(initial, true);
  localStorage.clear();
});

describe('runAction on the design store', () => {
  it('undoes and redoes the part through their shortcuts, and stops when the history is spent', () => {
    st().commit([point(1)]);
    st().commit([point(1), point(2)]);
    expect(runKey(ctrl('z')).ran).toBe(true);
    expect(ids()).toEqual(['f1']);
    runKey(ctrl('Z', true));
    expect(ids()).toEqual(['f1', 'f2']);
    runKey(ctrl('z'));
    runKey({ key: 'z', metaKey: true });
    expect(ids()).toEqual([]);
    const before = st();
    expect(runKey(ctrl('z'))).toEqual({ ran: false, reason: 'disabled' });
    expect(st()).toBe(before);
  });

  it('does nothing at all for a disabled or unknown action', () => {
    useStore.setState({ command: running });
    const before = st();
    // a sketch may not replace a running command
    expect(runAction('sketch')).toEqual({ ran: false, reason: 'disabled' });
    expect(runAction('timeline.beginning')).toEqual({ ran: false, reason: 'disabled' });
    expect(runAction('no.such.action')).toEqual({ ran: false, reason: 'unknown' });
    expect(st()).toBe(before);
  });

  it('deletes the selected feature from its key, moving a marker behind it, and undo brings it back', () => {
    st().commit([point(1), point(2), point(3)]);
    useStore.setState({ featureSel: 'f1', marker: 2 });
    runKey('Delete');
    expect(ids()).toEqual(['f2', 'f3']);
    expect(st()).toMatchObject({ marker: 1, featureSel: null, dirty: true });
    expect(st().message?.text).toBe('Deleted Point1  ·  Ctrl+Z brings it back');
    // from a menu, a feature past the marker goes without moving it or saying anything
    useStore.setState({ message: null });
    runAction('feature.delete', { feature: 'f3', via: 'menu' });
    expect(ids()).toEqual(['f2']);
    expect(st().marker).toBe(1);
    expect(st().message).toBeNull();
    runKey(ctrl('z'));
    runKey(ctrl('z'));
    expect(ids()).toEqual(['f1', 'f2', 'f3']);
  });

  it('suppresses through one undo step, but hides a work feature without one', () => {
    useStore.setState({ features: [point(1)], dirty: false });
    runAction('feature.toggleHidden', { feature: 'f1' });
    expect(st().features[0]).toMatchObject({ hidden: true });
    expect(st()).toMatchObject({ past: [], dirty: false });
    runAction('feature.suppress', { feature: 'f1' });
    expect(st().features[0]).toMatchObject({ suppressed: true });
    expect(st().past).toHaveLength(1);
    expect(st().dirty).toBe(true);
    const body = { id: 'f2', name: 'Fillet1', type: 'fillet', edges: [], radius: 1 } as Feature;
    useStore.setState({ features: [body] });
    expect(runAction('feature.toggleHidden', { feature: 'f2' })).toEqual({ ran: false, reason: 'disabled' });
  });

  it('selects a feature from a click and clears it from a second click on it', () => {
    useStore.setState({ features: [point(1), point(2)] });
    runAction('feature.select', { feature: 'f1', via: 'click' });
    runAction('feature.select', { feature: 'f2', via: 'click' });
    expect(st().featureSel).toBe('f2');
    runAction('feature.select', { feature: 'f2', via: 'click' });
    expect(st().featureSel).toBeNull();
    expect(runAction('feature.select', { feature: 'gone' }).ran).toBe(false);
  });

  it('renames from the name field as one undo step, and an emptied field keeps the name', () => {
    useStore.setState({ features: [point(1)] });
    runAction('feature.rename', { feature: 'f1', text: '' });
    expect(st()).toMatchObject({ past: [], dirty: false });
    runAction('feature.rename', { feature: 'f1', text: 'Pivot' });
    expect(st().features[0].name).toBe('Pivot');
    runKey(ctrl('z'));
    expect(st().features[0].name).toBe('Point1');
  });

  it('deletes the open sketch from its menu, closing the sketch first', () => {
    const sketch: Feature = {
      id: 's1',
      name: 'Sketch1',
      type: 'sketch',
      plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
      sketch: emptySketch(),
      geom: [],
      regions: [],
    };
    useStore.setState({ features: [point(1), sketch], mode: 'sketch', editSketchId: 's1', sketch: emptySketch() });
    runAction('feature.delete', { feature: 's1', via: 'menu' });
    expect(ids()).toEqual(['f1']);
    expect(st()).toMatchObject({ mode: 'model', editSketchId: null, sketch: null });
  });

  it('steps the timeline marker, and keeps it still while a sketch is open', () => {
    st().commit([point(1), point(2), point(3)]);
    runAction('timeline.back');
    runAction('timeline.back');
    expect(st().marker).toBe(1);
    runAction('timeline.forward');
    expect(st().marker).toBe(2);
    runAction('timeline.end');
    expect(st().marker).toBeNull();
    runAction('timeline.beginning');
    expect(st().marker).toBe(0);
    useStore.setState({ mode: 'sketch' });
    expect(runAction('timeline.end').ran).toBe(false);
    expect(st().marker).toBe(0);
  });

  it('names the display style a Ctrl+digit chose, but not the one a button chose', () => {
    runKey(ctrl('5'));
    expect(st().view.style).toBe('shadedHidden');
    expect(st().message?.text).toBe('Shaded with Hidden Edges');
    useStore.setState({ message: null });
    runAction('view.style.wireframe');
    expect(st().view.style).toBe('wireframe');
    expect(st().message).toBeNull();
  });

  it('measures: M starts afresh, the button ends a running measurement, and so does Escape', () => {
    runKey('m');
    st().addMeasurePoint([0, 0, 0], 'Vertex');
    runKey('M');
    expect(st().measure).toEqual({ pts: [] });
    runAction('inspect.measure');
    expect(st().measure).toBeNull();
    runKey('m');
    runKey('Escape');
    expect(st().measure).toBeNull();
  });

  it('switches a snap from its key in a sketch and says which way', () => {
    // the sketch's shortcuts are live while an environment with its scope is active
    const unregister = registerEnvironment({
      id: 'sketch',
      active: (s) => s.mode === 'sketch',
      shortcuts: { others: 'shared', after: 'command' },
    });
    onTestFinished(unregister);
    useStore.setState({ mode: 'sketch' });
    runKey('F8');
    expect(st().options.snap.ortho).toBe(true);
    expect(st().message?.text).toBe('Ortho on');
    runKey('F9');
    runKey('F9');
    expect(st().options.snap.grid).toBe(false);
    expect(st().message?.text).toBe('Grid snap off');
  });

  it('switches the theme away from the one in effect, the system one included', () => {
    st().setOptions({ theme: 'system' });
    runAction('view.theme', { prefersLight: true });
    expect(st().options.theme).toBe('dark');
    runAction('view.theme');
    expect(st().options.theme).toBe('light');
  });
});
