// Where the marking menu opens: at the cursor, but kept inside the view so that its items and
// its list stay visible. A view too narrow (or too low) for the menu's reach gets it centred.
import { keepInside } from '../../widgets/keepInside';

/** The menu's reach from its centre: 290 px to either side, 110 px up, 340 px down (with its list). */
const SIDE = 290;
const UP = 110;
const DOWN = 340;

/** The menu's centre for a right click at (x, y) in a view of width × height CSS pixels. */
export function placeMenu(x: number, y: number, width: number, height: number): { x: number; y: number } {
  const reach = { left: x - SIDE, top: y - UP, width: 2 * SIDE, height: UP + DOWN };
  const at = keepInside(reach, { width, height }, { margin: 0, tooBig: 'centre' });
  return { x: at.left + SIDE, y: at.top + UP };
}
