import { describe, expect, it } from 'vitest';
import { groundLabelLimit, labelStops, labelText, sketchLabelLimit } from './gridLabels';

describe('grid labels', () => {
  it.each([
    // step, limit, centre, stops
    [1, 12, 0, [5, -5, 10, -10]],
    [1, 10, 20, [5, -5, 10, -10]],
    [1, 10, 20.01, []],
    [2, 9.99, 0, []],
    [0, 10, 0, []],
  ])('step %d, limit %d, centre %d: %o', (step, limit, centre, stops) => {
    expect(labelStops(step, limit, centre)).toEqual(stops);
  });

  it('stops at 70 steps however large the view', () => {
    expect(groundLabelLimit(1e6, 10)).toBe(700);
    expect(groundLabelLimit(160, 10)).toBe(60);
    expect(sketchLabelLimit(100, 1)).toBe(36);
    expect(sketchLabelLimit(1e6, 1)).toBe(70);
    expect(labelStops(10, groundLabelLimit(1e6, 10), 0).length).toBe(28);
  });

  it.each([
    [50, 1, '50'],
    [-50, 1, '50'],
    [12.7, 25.4, '0.5'],
    [1, 25.4, '0.0394'],
    [0.00001, 1, '0'],
    [2.5, 1, '2.5'],
  ])('%d mm in units of %d mm reads %s', (mm, unit, text) => {
    expect(labelText(mm, unit)).toBe(text);
  });
});
