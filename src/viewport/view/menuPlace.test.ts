import { describe, expect, it } from 'vitest';
import { placeMenu } from './menuPlace';

describe('placing the marking menu', () => {
  it.each([
    ['at the cursor in the middle of a wide view', [700, 400], [1400, 900], [700, 400]],
    ['pushed in from the left and top edges', [20, 30], [1400, 900], [290, 110]],
    ['pushed in from the right and bottom edges', [1390, 890], [1400, 900], [1110, 560]],
    ['centred across a view narrower than 580 px', [30, 400], [500, 900], [250, 400]],
    ['centred across a view exactly 580 px wide', [500, 400], [580, 900], [290, 400]],
    ['a view lower than 450 px spills equally above and below', [200, 20], [1400, 400], [290, 85]],
  ] as const)('%s', (_name, [x, y], [w, h], want) => {
    expect(placeMenu(x, y, w, h)).toEqual({ x: want[0], y: want[1] });
  });
});
