// Small fixtures the drawing's tests share (and the assembly drawing's): a base view named Front.
import type { DrawingView } from '../model/types';

/** A base view looking down Z with x to the right, named Front, centred at (x, y) on the sheet. */
export function frontView(at: Pick<DrawingView, 'id' | 'x' | 'y' | 'scale' | 'hidden'>): DrawingView {
  return { name: 'Front', kind: 'base', dir: [0, 0, 1], xdir: [1, 0, 0], ...at };
}
