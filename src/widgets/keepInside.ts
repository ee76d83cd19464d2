// Where a menu, drop-down or pop-up goes so that the whole of it lies inside the window (or the
// view it opens in): wherever it was asked to open, along each axis where it runs over it flips to
// the other side of what it hangs from when there is room there, else it slides back inside. A
// menu larger than the room starts at its near edge, or sits in its middle when asked to.

export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface Room {
  width: number;
  height: number;
}

export interface KeepOptions {
  /**
   * What the menu hangs from: the button of a drop-down, or the pointer as a box of no size.
   * Without one the menu only slides.
   */
  anchor?: Box;
  /** the free border kept along the room's edges, in pixels */
  margin?: number;
  /** a menu larger than the room: its start at the margin (default), or its middle at the room's */
  tooBig?: 'start' | 'centre';
}

function along(
  start: number,
  size: number,
  room: number,
  margin: number,
  anchor: { start: number; end: number } | null,
  tooBig: 'start' | 'centre',
): number {
  if (size > room - 2 * margin) return tooBig === 'centre' ? (room - size) / 2 : margin;
  if (start + size > room - margin) {
    const fits = (at: number) => at >= margin && at + size <= room - margin;
    if (anchor) {
      // the other side of the anchor: above a button or the pointer, left of the pointer; a
      // drop-down hanging under a button but running over sideways lines up with its far side
      const hangsPast = anchor.end > anchor.start && start < anchor.end;
      const other = hangsPast ? anchor.end - size : anchor.start - size;
      if (fits(other)) return other;
    }
    return room - margin - size;
  }
  return Math.max(margin, start);
}

/** The top-left corner that keeps `menu` inside `room` (both in the room's pixels). */
export function keepInside(menu: Box, room: Room, options: KeepOptions = {}): { left: number; top: number } {
  const { anchor, margin = 4, tooBig = 'start' } = options;
  return {
    left: along(
      menu.left,
      menu.width,
      room.width,
      margin,
      anchor ? { start: anchor.left, end: anchor.left + anchor.width } : null,
      tooBig,
    ),
    top: along(
      menu.top,
      menu.height,
      room.height,
      margin,
      anchor ? { start: anchor.top, end: anchor.top + anchor.height } : null,
      tooBig,
    ),
  };
}
