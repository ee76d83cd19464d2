// Menus kept inside the window: a context menu at the pointer, a drop-down under its button and a
// menu larger than the room, near each edge.
import { describe, expect, it } from 'vitest';
import { keepInside, type Box } from './keepInside';

const ROOM = { width: 1500, height: 940 };
const menu = (left: number, top: number, width = 200, height = 300): Box => ({ left, top, width, height });
const pointer = (x: number, y: number): Box => ({ left: x, top: y, width: 0, height: 0 });

describe('keepInside', () => {
  it.each<[string, Box, Box | undefined, { left: number; top: number }]>([
    ['a menu with room stays where it opened', menu(100, 100), pointer(100, 100), { left: 100, top: 100 }],
    [
      'at the bottom-right corner it flips up and left of the pointer',
      menu(1450, 900),
      pointer(1450, 900),
      { left: 1250, top: 600 },
    ],
    ['near the bottom only, it flips up', menu(300, 800), pointer(300, 800), { left: 300, top: 500 }],
    [
      'with no room on the other side either, it slides back inside',
      menu(300, 250, 200, 700),
      pointer(300, 250),
      { left: 300, top: 236 },
    ],
    ['without an anchor it only slides', menu(1450, 900), undefined, { left: 1296, top: 636 }],
    ['a menu opened above the window slides down to the margin', menu(-40, -150), pointer(10, 0), { left: 4, top: 4 }],
    // a drop-down under a button at the window's bottom-right: above the button, its right edges in line
    [
      'a drop-down flips above its button and lines up with its right edge',
      menu(1400, 902),
      { left: 1400, top: 870, width: 80, height: 30 },
      { left: 1280, top: 570 },
    ],
  ])('%s', (_name, box, anchor, want) => {
    expect(keepInside(box, ROOM, { anchor })).toEqual(want);
  });

  it('starts a menu larger than the room at the margin, or centres it when asked', () => {
    expect(keepInside(menu(100, 500, 200, 1000), ROOM, { anchor: pointer(100, 500) })).toEqual({ left: 100, top: 4 });
    expect(keepInside(menu(100, 500, 200, 1000), ROOM, { tooBig: 'centre' })).toEqual({ left: 100, top: -30 });
  });

  it('always gives a box inside the room when one fits, wherever it opened', () => {
    for (let x = -300; x <= 1800; x += 150) {
      for (let y = -300; y <= 1200; y += 150) {
        const at = keepInside(menu(x, y, 260, 420), ROOM, { anchor: pointer(x, y) });
        expect(at.left).toBeGreaterThanOrEqual(4);
        expect(at.top).toBeGreaterThanOrEqual(4);
        expect(at.left + 260).toBeLessThanOrEqual(ROOM.width - 4);
        expect(at.top + 420).toBeLessThanOrEqual(ROOM.height - 4);
      }
    }
  });
});
