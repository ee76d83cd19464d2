// The window's shortcuts and protections, driven by real key and menu events on real elements:
// fields keep their keys, each environment's history takes Ctrl+Z, the display styles answer to
// Ctrl and not to Super, reload never happens, and Escape and Delete say what they did.
// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { draftUndoTarget, registerUndoTarget, useStore, type StoreState } from '../../model/store';
import { part, resetStore, sketch3d } from '../../model/testing/storeFixtures';
import type { Sketch3dFeature } from '../../model/types';
import { startEnvironment } from '../../boot/compose';
import { drawingEnvironment } from '../../drawing/install';
import { meshEnvironment } from '../../mesh/install';
import { useMesh } from '../../mesh/store';
import { renderEnvironment } from '../../render/install';
import { sketchEnvironment } from '../../sketch/editor/environment';
import { withEnvironments } from '../../model/testing/environments';
import { installFrameListeners } from './frameKeys';

const st = () => useStore.getState();
const names = () => st().features.map((f) => f.name);
let remove = () => {};
let unregister = () => {};

beforeEach(() => {
  resetStore();
  remove = installFrameListeners(window);
  // the sketch's and the studio's shortcuts are live while they are the active environment
  unregister = withEnvironments(sketchEnvironment, renderEnvironment);
});
afterEach(() => {
  remove();
  unregister();
  document.body.replaceChildren();
});

function key(target: EventTarget, key: string, mods: Partial<KeyboardEventInit> = {}): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...mods });
  target.dispatchEvent(event);
  return event;
}

/** One element of each kind that owns its keys, placed in the page. */
function fields(): HTMLElement[] {
  const input = document.createElement('input');
  const area = document.createElement('textarea');
  const select = document.createElement('select');
  const editable = document.createElement('div');
  editable.setAttribute('contenteditable', 'true');
  const inside = document.createElement('span');
  editable.append(inside);
  document.body.append(input, area, select, editable);
  return [input, area, select, editable, inside];
}

/** Two committed edits: the part has history to undo. */
function editedPart() {
  st().commit([part(1)]);
  st().commit([part(1), part(2)]);
}

describe('Ctrl+Z', () => {
  it('does nothing to the model from a field, and leaves the key to the field', () => {
    editedPart();
    for (const field of fields()) {
      const event = key(field, 'z', { ctrlKey: true });
      expect(event.defaultPrevented, field.tagName).toBe(false);
    }
    expect(names()).toEqual(['Body1', 'Body2']);
  });

  it('undoes the part on the page, and not in the drawing environment', () => {
    const stop = startEnvironment(drawingEnvironment);
    try {
      editedPart();
      useStore.setState({ env: 'drawing' });
      expect(key(document.body, 'z', { ctrlKey: true }).defaultPrevented).toBe(true);
      expect(names()).toEqual(['Body1', 'Body2']);
      useStore.setState({ env: 'model' });
      key(document.body, 'z', { ctrlKey: true });
      expect(names()).toEqual(['Body1']);
      key(document.body, 'Z', { ctrlKey: true, shiftKey: true });
      expect(names()).toEqual(['Body1', 'Body2']);
    } finally {
      stop();
    }
  });

  it('is the desktop’s with Super held', () => {
    editedPart();
    const event = key(document.body, 'z', { metaKey: true });
    expect(event.defaultPrevented).toBe(false);
    expect(names()).toEqual(['Body1', 'Body2']);
  });
});

describe('Ctrl with a digit', () => {
  it('sets the style at index digit − 4 and names it: Ctrl+7 is Wireframe', () => {
    const event = key(document.body, '7', { ctrlKey: true });
    expect(event.defaultPrevented).toBe(true);
    expect(st().view.style).toBe('wireframe');
    expect(st().message).toEqual({ text: 'Wireframe', level: 'info' });
  });

  it('does nothing with Super instead of Ctrl', () => {
    const before = st();
    const event = key(document.body, '7', { metaKey: true });
    expect(event.defaultPrevented).toBe(false);
    expect(st()).toBe(before);
  });

  it('leaves the browser an unbound Ctrl chord, and starts no command from its letter', () => {
    const before = st();
    const event = key(document.body, 'e', { ctrlKey: true });
    expect(event.defaultPrevented).toBe(false);
    expect(st()).toBe(before);
  });
});

describe('the reload keys', () => {
  it.each([
    ['F5', {}],
    ['r', { ctrlKey: true }],
    ['R', { ctrlKey: true, shiftKey: true }],
    ['r', { metaKey: true }],
  ] as const)('%s %j is swallowed everywhere, fields included', (name, mods) => {
    for (const target of [document.body, ...fields()]) {
      const event = key(target, name, mods);
      expect(event.defaultPrevented, target.tagName).toBe(true);
    }
    // and Ctrl+R is no R: nothing starts a revolve
    expect(st().message).toBeNull();
  });
});

describe('the context menu', () => {
  it('opens in text fields only', () => {
    const menu = (target: EventTarget) => {
      const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      target.dispatchEvent(event);
      return event.defaultPrevented;
    };
    const [input, area, select, editable, inside] = fields();
    expect([input, area, editable, inside].map(menu)).toEqual([false, false, false, false]);
    expect(menu(select)).toBe(true);
    expect(menu(document.body)).toBe(true);
  });
});

describe('Escape', () => {
  it('stays in a 2D sketch and says how to leave it', () => {
    useStore.setState({ mode: 'sketch', featureSel: 'f1' });
    key(document.body, 'Escape');
    expect(st().mode).toBe('sketch');
    expect(st().message).toEqual({ text: 'Click Finish Sketch to leave the sketch', level: 'info' });
    expect(st().featureSel).toBe('f1');
  });

  it('ends a measurement before it leaves the render studio, and clears the selection at rest', () => {
    useStore.setState({ env: 'render', measure: { pts: [] } });
    key(document.body, 'Escape');
    expect(st()).toMatchObject({ env: 'render', measure: null });
    key(document.body, 'Escape');
    expect(st().env).toBe('model');
    useStore.setState({ featureSel: 'f1', selection: [{ kind: 'face', body: 0, index: 2 }] });
    key(document.body, 'Escape');
    expect(st()).toMatchObject({ featureSel: null, selection: [] });
  });

  it('goes to an environment that takes it first: the mesh environment ends a fit waiting for its click', () => {
    const stopMesh = startEnvironment(meshEnvironment);
    useStore.setState({ env: 'mesh', featureSel: 'f1', selection: [{ kind: 'face', body: 0, index: 2 }] });
    useMesh.setState({ fit: 'plane' });
    key(document.body, 'Escape');
    expect(useMesh.getState().fit).toBeNull();
    // the fit took it: the selection is still there for the next Escape
    expect(st()).toMatchObject({ env: 'mesh', featureSel: 'f1', selection: [{ kind: 'face' }] });
    key(document.body, 'Escape');
    expect(st()).toMatchObject({ featureSel: null, selection: [] });
    stopMesh();
    useMesh.setState({ fit: null });
  });
});

describe('Delete', () => {
  it('deletes the feature selected in the browser or timeline and says how to get it back', () => {
    useStore.setState({ features: [part(1), part(2)], featureSel: 'f2' });
    const event = key(document.body, 'Delete');
    expect(event.defaultPrevented).toBe(true);
    expect(names()).toEqual(['Body1']);
    expect(st().message?.text).toBe('Deleted Body2  ·  Ctrl+Z brings it back');
    key(document.body, 'z', { ctrlKey: true });
    expect(names()).toEqual(['Body1', 'Body2']);
  });

  it('keeps its default with nothing selected', () => {
    useStore.setState({ features: [part(1)] });
    expect(key(document.body, 'Backspace').defaultPrevented).toBe(false);
    expect(names()).toEqual(['Body1']);
  });

  it('removes the selected point of a 3D sketch with the constraints that name it, as one draft step', () => {
    const draft: Sketch3dFeature = {
      ...(sketch3d(4) as Sketch3dFeature),
      constraints: [
        { id: 'c1', kind: 'fix', a: 1 },
        { id: 'c2', kind: 'fix', a: 3 },
        { id: 'c3', kind: 'axisX', a: 0 },
        { id: 'c4', kind: 'length', a: 2, value: 5 },
        { id: 'c5', kind: 'parallel', a: 1, b: 2 },
      ],
    };
    const command = { kind: 'sketch3d', draft, pick: 'edit3d', sel: 1 } as StoreState['command'];
    useStore.setState({ command });
    // the composition root hands the draft's undo to the command, as at start-up
    const unregister = registerUndoTarget(draftUndoTarget(useStore));
    const event = key(document.body, 'Delete');
    expect(event.defaultPrevented).toBe(true);
    const after = st().command!;
    expect(after.draft).toMatchObject({
      points: [
        [0, 0, 0],
        [2, 0, 0],
        [3, 0, 0],
      ],
      constraints: [
        { id: 'c2', kind: 'fix', a: 2 },
        { id: 'c4', kind: 'length', a: 1, value: 5 },
      ],
    });
    expect(after.sel).toBeUndefined();
    expect(st().message?.text).toBe('Point P2 deleted  ·  Ctrl+Z brings it back');
    key(document.body, 'z', { ctrlKey: true });
    expect(st().command!.draft).toEqual(draft);
    unregister();
  });
});

describe('letters', () => {
  it('are the sketch’s tools in a sketch and the model’s commands outside, never a field’s', () => {
    const [input] = fields();
    key(input, 'm');
    expect(st().measure).toBeNull();
    key(document.body, 'm');
    expect(st().measure).toEqual({ pts: [] });
    useStore.setState({ measure: null, mode: 'sketch' });
    key(document.body, 'F8');
    expect(st().options.snap.ortho).toBe(true);
    expect(st().message?.text).toBe('Ortho on');
  });
});
