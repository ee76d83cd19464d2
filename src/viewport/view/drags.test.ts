import { describe, expect, it } from 'vitest';
import type { Command } from '../../model/session';
import { arrowDragValue, dragStep, gizmoPatch, lineParam, planeDragOffset, planeStep } from './drags';

describe('drag steps', () => {
  it.each([
    ['mm', false, 1],
    ['mm', true, 0.1],
    ['in', false, 1.5875],
    ['in', true, 0.254],
  ])('%s fine %s: %s mm', (units, fine, step) => {
    expect(dragStep(units, fine)).toBe(step);
  });
});

describe('dragging a value arrow', () => {
  it.each([
    ['snaps to whole millimetres', { k: 1, signed: false }, 10, 2.4, 1, 12],
    ['the arrow ratio scales the travel', { k: 2, signed: false }, 10, 5, 1, 13],
    ['fine steps', { k: 1, signed: false }, 10, 0.26, 0.1, 10.3],
    ['inch steps stay on sixteenths', { k: 1, signed: false }, 0, 3.3, 1.5875, 3.175],
    ['never below the smallest value', { k: 1, signed: false }, 2, -5, 1, 0.01],
    ['a signed value goes negative', { k: 1, signed: true }, 2, -5, 1, -3],
    ['a signed value near zero keeps its sign', { k: 1, signed: true }, 0.3, -0.31, 0.1, -0.01],
  ])('%s', (_name, arrow, start, t, step, want) => {
    expect(arrowDragValue(arrow, start, t, step)).toBeCloseTo(want, 9);
  });
});

describe('dragging the move gizmo', () => {
  it('moves the selected point of a 3D sketch', () => {
    const cmd = {
      kind: 'sketch3d',
      pick: 'edit3d',
      sel: 1,
      draft: {
        type: 'sketch3d',
        points: [
          [0, 0, 0],
          [1, 1, 1],
        ],
      },
    } as unknown as Command;
    expect(gizmoPatch(cmd, [1, 1, 1], [3, 1, 1], [0, 0, 0])).toEqual({
      points: [
        [0, 0, 0],
        [3, 1, 1],
      ],
    });
  });

  it('adds the move to the translation the body move started with', () => {
    const cmd = {
      kind: 'moveBody',
      pick: 'face',
      draft: { type: 'moveBody', body: 0, translate: [5, 0, 0] },
    } as unknown as Command;
    expect(gizmoPatch(cmd, [10, 0, 0], [12, 0, 1], [5, 0, 0])).toEqual({ translate: [7, 0, 1] });
  });

  it('writes nothing for other commands', () => {
    const cmd = { kind: 'fillet', pick: 'edge', draft: { type: 'fillet', edges: [] } } as unknown as Command;
    expect(gizmoPatch(cmd, [0, 0, 0], [1, 0, 0], [0, 0, 0])).toBeNull();
  });
});

describe('the parameter along a line nearest a ray', () => {
  it.each([
    ['a ray across the line at 7', { origin: [7, 5, 0], dir: [0, -1, 0] }, 7],
    ['a ray across the line behind its point', { origin: [-3, 0, 9], dir: [0, 0, -1] }, -3],
    ['a ray along the line', { origin: [0, 0, 0], dir: [1, 0, 0] }, 0],
  ] as const)('%s', (_name, ray, t) => {
    expect(lineParam(ray as never, [0, 0, 0], [1, 0, 0])).toBeCloseTo(t, 9);
  });
});

describe('dragging a plane', () => {
  it.each([
    ['half millimetres', 0, 3.2, 'mm', false, 3],
    ['from the start offset', 5, 1.3, 'mm', false, 6.5],
    ['fine tenths', 0, 3.26, 'mm', true, 3.3],
    ['backwards through zero', 2, -4.9, 'mm', false, -3],
    ['inch documents in 0.02 in', 0, 1.2, 'in', false, 1.016],
    ['no negative zero', 0.2, -0.3, 'mm', false, 0],
  ])('%s', (_name, start, travel, units, fine, want) => {
    expect(
      Object.is(planeDragOffset(start, travel, planeStep(units, fine)), want) ||
        Math.abs(planeDragOffset(start, travel, planeStep(units, fine)) - want) < 1e-9,
    ).toBe(true);
  });
});
