import { describe, expect, it } from 'vitest';
import { actionById } from '../../model/actions';
import type { Command } from '../../model/session';
import type { Hit } from '../pick/types';
import { modelMenu, repeatLabel } from './modelMenu';

const rest = {
  command: null as Command | null,
  pickingSketchPlane: false,
  measure: null,
  hiddenBodies: [] as number[],
  showOriginPlanes: false,
};
const at = (kind: Hit['kind'], extra: Partial<Hit> = {}): Hit => ({ kind, point: [0, 0, 0], ...extra });
const labels = (m: ReturnType<typeof modelMenu>) =>
  Object.fromEntries(Object.entries(m.radial).map(([slot, e]) => [slot, e!.label]));

describe('the model marking menu', () => {
  it('offers the sketch, feature and view entries at rest on empty space', () => {
    const m = modelMenu(rest, null, null);
    expect(m.title).toBe('Model');
    expect(labels(m)).toEqual({
      w: 'Start 2D Sketch',
      e: 'Extrude',
      ne: 'Hole',
      nw: 'Fillet',
      se: 'Measure',
      sw: 'Home View',
    });
    expect(m.list.map((e) => e.label)).toEqual(['Home View (F6)', 'Zoom All', 'Show Origin Planes', 'Undo']);
  });

  it.each([
    [
      'a planar face offers a sketch on it and hiding its body',
      at('face', { body: 1, index: 0, label: 'plane' }),
      'New Sketch',
      'Hide Body',
    ],
    [
      'a round face offers only hiding its body',
      at('face', { body: 0, index: 2, label: 'cylinder' }),
      'Start 2D Sketch',
      'Hide Body',
    ],
    ['an origin plane offers a sketch on it', at('plane', { label: 'XY' }), 'New Sketch', 'Home View'],
    ['a profile offers editing its sketch', at('region', { sketch: 's1', index: 0 }), 'Start 2D Sketch', 'Edit Sketch'],
  ])('%s', (_name, hit, west, southWest) => {
    const m = modelMenu(rest, hit, null);
    expect([m.radial.w?.label, m.radial.sw?.label]).toEqual([west, southWest]);
    if (west === 'New Sketch') expect(m.radial.w?.sketchOn).toBe(hit);
  });

  it('lists moving and hiding the body under the cursor, counted from 1, and showing hidden ones', () => {
    const m = modelMenu({ ...rest, hiddenBodies: [0, 3] }, at('edge', { body: 1, index: 4 }), null);
    expect(m.list.slice(0, 3).map((e) => [e.label, e.action, e.ctx?.body])).toEqual([
      ['Move body 2', 'body.move', 1],
      ['Hide body 2', 'body.hide', 1],
      ['Show all bodies (2 hidden)', 'body.showAll', undefined],
    ]);
  });

  it('offers OK and Cancel while a command runs, and repeats the last started kind', () => {
    const command = { kind: 'fillet', draft: { type: 'fillet' }, pick: 'edge' } as unknown as Command;
    const m = modelMenu({ ...rest, command }, at('face', { body: 0, index: 0, label: 'plane' }), 'extrude');
    expect(labels(m)).toEqual({ n: 'Repeat Extrude', e: 'OK', w: 'Cancel' });
    expect(m.radial.e?.disabled).toBe(false);
    // no body entries during a command
    expect(m.list[0].label).toBe('Home View (F6)');
  });

  it('disables OK while a measurement runs and cancels by ending it', () => {
    const m = modelMenu({ ...rest, measure: { pts: [] } }, null, null);
    expect([m.radial.e?.disabled, m.radial.w?.action]).toEqual([true, 'measure.done']);
    const plane = modelMenu({ ...rest, pickingSketchPlane: true }, null, null);
    expect(plane.radial.w?.action).toBe('command.cancel');
  });

  it('checks Show Origin Planes while they show', () => {
    expect(
      modelMenu({ ...rest, showOriginPlanes: true }, null, null).list.find((e) => e.label === 'Show Origin Planes')
        ?.check,
    ).toBe(true);
  });

  it('names only actions the registry knows', () => {
    const everything = [
      modelMenu({ ...rest, hiddenBodies: [1] }, at('face', { body: 0, index: 0, label: 'plane' }), 'extrude'),
      modelMenu(rest, at('region', { sketch: 's', index: 0 }), null),
      modelMenu({ ...rest, measure: { pts: [] } }, null, null),
      modelMenu({ ...rest, command: {} as Command }, null, null),
    ];
    for (const m of everything) {
      for (const e of [...Object.values(m.radial), ...m.list]) expect(actionById(e!.action), e!.label).toBeDefined();
    }
  });

  it('capitalises the repeated kind', () => {
    expect(repeatLabel('patternRect')).toBe('Repeat PatternRect');
  });
});
