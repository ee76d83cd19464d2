// The drawing's sources driven through the drawing's own paths, headless: the sources are asked in
// the order they were added and the first that does not decline answers (a press, the status
// line, a deletion, a key, the title block's material); a drag goes to the source whose press took
// the item; every source's items are drawn; a removed source is asked nothing more.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../model/store';
import type { V2 } from '../model/types';
import { blankSheet, drawingActions } from './actions';
import { canvasActions } from './canvas';
import { buildSheet } from './export/sheet';
import { resetDrawingHistory } from './history';
import { drawingEnvironment } from './install';
import { addDrawingSource, type DrawingSource } from './source';
import { drawingEdits, useDrawing } from './store';
import { sheetInput, sheetLook } from './tools/dispatch';
import { useCanvas } from './canvas';

const pointer = (p: V2) => ({ p, screen: [p[0] * 3, p[1] * 3] as V2 });
const st = () => useDrawing.getState();
const hint = () => sheetLook(st().sheets[0], st(), useCanvas.getState(), []).hint;
const escape = () => drawingEnvironment.key!({ key: 'Escape', target: null } as unknown as KeyboardEvent);

/** A source that declines everything, noting what it was asked. */
function decliner(asked: string[]): DrawingSource {
  return {
    down: () => (asked.push('down'), undefined),
    drag: () => void asked.push('drag'),
    del: () => (asked.push('del'), false),
    hint: () => (asked.push('hint'), undefined),
    titleMaterial: () => undefined,
    key: () => (asked.push('key'), false),
    prims: (_s, _l, out) => void out.push({ t: 'text', x: 1, y: 1, s: 2, text: 'first', layer: 'TEXT' }),
  };
}

/** A source with one item at (50, 50) that it lets drag and delete, noting where it was dragged. */
function owner(dragged: V2[], deleted: string[]): DrawingSource {
  return {
    down: (_s, _l, at) => (Math.hypot(at[0] - 50, at[1] - 50) < 2 ? { id: 'item', orig: [50, 50] } : undefined),
    drag: (_id, at) => void dragged.push(at),
    del: (id) => id === 'item' && (deleted.push(id), true),
    hint: () => 'Its own mode',
    titleMaterial: () => '',
    key: (e) => e.key === 'Escape',
    prims: (_s, _l, out) => void out.push({ t: 'text', x: 2, y: 2, s: 2, text: 'second', layer: 'TEXT' }),
  };
}

const store0 = useStore.getState();
const removers: (() => void)[] = [];

beforeEach(() => {
  useStore.setState({ ...store0, material: 'Steel S235' }, true);
  canvasActions.reset();
  drawingEdits.load([blankSheet(1)], 0, {});
  resetDrawingHistory();
  st().setTool('select');
});
afterEach(() => {
  for (const remove of removers.splice(0)) remove();
});

describe('the drawing’s sources', () => {
  it('are asked in their order, the first that does not decline answering, and a drag goes to the presser', () => {
    const asked: string[] = [];
    const dragged: V2[] = [];
    const deleted: string[] = [];
    removers.push(addDrawingSource(decliner(asked)), addDrawingSource(owner(dragged, deleted)));
    expect(sheetInput.down(pointer([50, 50]), 0, false).capture).toBe(true);
    expect(st().selected).toBe('item');
    sheetInput.move(pointer([60, 45]));
    sheetInput.up(pointer([60, 45]));
    expect(dragged).toEqual([[60, 45]]);
    expect(hint()).toBe('Its own mode');
    expect(escape()).toBe(true);
    expect(blankSheet(2).title.material).toBe('');
    drawingActions.deleteSelected();
    expect([deleted, st().selected]).toEqual([['item'], null]);
    expect(asked).toEqual(['down', 'hint', 'key', 'del']);
    const texts = buildSheet(st().sheets[0], {}).flatMap((p) => (p.t === 'text' ? [p.text] : []));
    expect(texts.slice(-2)).toEqual(['first', 'second']);
  });

  it('once removed, leave the drawing its own: the press, the status line, the keys and the title block', () => {
    const dragged: V2[] = [];
    const remove = addDrawingSource(owner(dragged, []));
    const before = buildSheet(st().sheets[0], {}).length;
    remove();
    expect(buildSheet(st().sheets[0], {}).length).toBe(before - 1);
    sheetInput.down(pointer([50, 50]), 0, false);
    sheetInput.move(pointer([60, 45]));
    sheetInput.up(pointer([60, 45]));
    expect([dragged, st().selected]).toEqual([[], null]);
    expect(hint()).not.toBe('Its own mode');
    expect(escape()).toBe(false);
    expect(blankSheet(2).title.material).toBe('Steel S235');
  });
});
