// Where the marking menu opens: at the cursor, but kept inside the view so that its items and
// its list stay visible. A view too narrow (or too low) for the menu's reach gets it centred.

/** The menu's reach from its centre: 290 px to either side, 110 px up, 340 px down (with its list). */
const SIDE = 290;
const UP = 110;
const DOWN = 340;

function keep(v: number, lo: number, hi: number): number {
  // no room for the whole menu: the middle of the room there is
  if (lo > hi) return (lo + hi) / 2;
  return Math.min(hi, Math.max(lo, v));
}

/** The menu's centre for a right click at (x, y) in a view of width × height CSS pixels. */
export function placeMenu(x: number, y: number, width: number, height: number): { x: number; y: number } {
  return { x: keep(x, SIDE, width - SIDE), y: keep(y, UP, height - DOWN) };
}
