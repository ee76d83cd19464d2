import { describe, expect, it } from 'vitest';
import type { V3 } from '../../model/types';
import { chordOfEdge, circleOfEdge } from './polyline';
import { arc, bowed, poly } from '../testing/ruleKit';

/** Moves and turns a polyline: a rule must not depend on where the edge sits. */
function placed(p: Float32Array, shift: V3, turn: number): Float32Array {
  const out = new Float32Array(p.length);
  const [c, s] = [Math.cos(turn), Math.sin(turn)];
  for (let i = 0; i < p.length; i += 3) {
    // about x, then shifted
    out[i] = p[i] + shift[0];
    out[i + 1] = c * p[i + 1] - s * p[i + 2] + shift[1];
    out[i + 2] = s * p[i + 1] + c * p[i + 2] + shift[2];
  }
  return out;
}

const places: [string, V3, number][] = [
  ['at the origin', [0, 0, 0], 0],
  ['moved and turned', [30, -12, 7], 0.7],
];

describe('straight edges', () => {
  it.each(places)('a bow of 0.002 is curved, 0.0005 straight (%s)', (_n, shift, turn) => {
    expect(chordOfEdge(placed(bowed(50, 20, 0.002), shift, turn))).toBeNull();
    const chord = chordOfEdge(placed(bowed(50, 20, 0.0005), shift, turn));
    expect(chord).not.toBeNull();
    expect(Math.hypot(...chord!.dir)).toBeCloseTo(50, 4);
  });

  it('needs two distinct ends', () => {
    expect(chordOfEdge(poly([[1, 2, 3]]))).toBeNull();
    expect(chordOfEdge(arc([0, 0, 0], 5, 16))).toBeNull();
  });
});

describe('circleOfEdge', () => {
  it.each(places)('finds the centre and normal of a full circle and of an arc (%s)', (_n, shift, turn) => {
    for (const edge of [arc([3, 4, 0], 7, 40), arc([3, 4, 0], 7, 9, Math.PI / 2)]) {
      const got = circleOfEdge(placed(edge, shift, turn));
      expect(got).not.toBeNull();
      const want = placed(new Float32Array([3, 4, 0]), shift, turn);
      got!.centre.forEach((v, i) => expect(v).toBeCloseTo(want[i], 3));
      const axis: V3 = [0, -Math.sin(turn), Math.cos(turn)];
      expect(Math.abs(got!.normal.reduce((s, v, i) => s + v * axis[i], 0))).toBeCloseTo(1, 6);
    }
  });

  it.each<[string, Float32Array]>([
    ['fewer than 4 points', arc([0, 0, 0], 5, 3)],
    ['a straight line', bowed(20, 8, 0)],
    [
      'an ellipse',
      poly(
        Array.from({ length: 24 }, (_, i) => [8 * Math.cos((i * Math.PI) / 12), 5 * Math.sin((i * Math.PI) / 12), 0]),
      ),
    ],
  ])('answers none for %s', (_n, edge) => {
    expect(circleOfEdge(edge)).toBeNull();
  });

  it('allows 0.2 % of the radius as noise on a large circle', () => {
    const noisy = arc([0, 0, 0], 100, 60);
    // point 30 sits at 180°, where x runs along the radius
    noisy[3 * 30] += 0.15; // 0.15 off a radius of 100: within 0.2
    expect(circleOfEdge(noisy)).not.toBeNull();
    noisy[3 * 30] += 0.1; // 0.25 off
    expect(circleOfEdge(noisy)).toBeNull();
  });
});
