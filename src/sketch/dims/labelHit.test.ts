// Which dimension label lies under the pointer: the box its text fills around its anchor, at
// any zoom, the label drawn last on top, and nothing for glyph-only relations or lost references.
import { describe, expect, it } from 'vitest';
import type { V2 } from '../../model/types';
import { circle, con, line, sk } from '../fixtures';
import { dimLabelAnchor, dimLabelAt } from './labelHit';

// an 80-long line along x with its length labelled 10 above; a circle of radius 5 with its
// diameter labelled up and right of the centre; a horizontal relation (no label)
const plate = () =>
  sk(
    { a: [0, 0], b: [80, 0], c: [40, 40] },
    [line('L', 'a', 'b'), circle('C', 'c', 5)],
    [
      con('distance', ['L'], { id: 'len', value: 80, off: [10, 0] }),
      con('diameter', ['C'], { id: 'dia', value: 10, off: [8, 8] }),
      con('horizontal', ['L'], { id: 'hz' }),
    ],
  );

describe('dimension label hit test', () => {
  it('anchors a linear label at its midpoint, offset along the normal, and a radial one at centre + off', () => {
    const s = plate();
    expect(dimLabelAnchor(s, s.constraints[0], 0.5)).toEqual([40, 10]);
    expect(dimLabelAnchor(s, s.constraints[1], 0.5)).toEqual([48, 48]);
    expect(dimLabelAnchor(s, s.constraints[2], 0.5)).toBeNull();
  });

  // at 0.5 mm a pixel the "80" label is (2·7 + 6)/2 + 3 = 13 px = 6.5 mm wide each side and 11 px = 5.5 mm high
  it.each<[string, V2, number, string | null]>([
    ['the label centre', [40, 10], 0.5, 'len'],
    ['inside the text box, to the right', [46, 12], 0.5, 'len'],
    ['just past the box to the right', [47, 10], 0.5, null],
    ['just above the box', [40, 16], 0.5, null],
    ['the dimensioned line itself', [40, 0], 0.5, null],
    ['the same spot zoomed out four times: now within the box', [40, 16], 2, 'len'],
    ['the diameter label "Ø10"', [48, 48], 0.5, 'dia'],
    ['empty space', [0, 40], 0.5, null],
  ])('%s', (_what, p, wpp, want) => {
    expect(dimLabelAt(plate(), p, wpp, 'mm')).toBe(want);
  });

  it('measures the box by the text shown: a longer inch value reaches further', () => {
    const s = plate();
    // "80" is 2 characters in mm and "3.15" is 4 in inches
    expect(dimLabelAt(s, [47.5, 10], 0.5, 'mm')).toBeNull();
    expect(dimLabelAt(s, [47.5, 10], 0.5, 'in')).toBe('len');
  });

  it('gives the label drawn last where two overlap, and nothing when its references are gone', () => {
    const s = plate();
    const twin = { ...s.constraints[0], id: 'twin', driven: true };
    expect(dimLabelAt({ ...s, constraints: [...s.constraints, twin] }, [40, 10], 0.5, 'mm')).toBe('twin');
    const lost = { ...s, entities: s.entities.filter((e) => e.id !== 'L') };
    expect(dimLabelAt(lost, [40, 10], 0.5, 'mm')).toBeNull();
  });
});
