// The joint animation's frame request, kept apart from the animation itself so that ending a
// command (which the undo history does) can stop it without importing what drives the joints.
import { setAnimating, useAsm } from '../state';

let frame: (() => void) | null = null;

/** Runs `fn` at the next display frame (a timer where there is no display); replaces a pending one. */
export function requestFrame(fn: () => void): void {
  cancelFrame();
  if (typeof requestAnimationFrame === 'function') {
    const id = requestAnimationFrame(() => {
      frame = null;
      fn();
    });
    frame = () => cancelAnimationFrame(id);
  } else {
    const id = setTimeout(() => {
      frame = null;
      fn();
    }, 16);
    frame = () => clearTimeout(id);
  }
}

function cancelFrame(): void {
  frame?.();
  frame = null;
}

/** Stops the running joint animation, if any. */
export function stopAnimation(): void {
  cancelFrame();
  if (useAsm.getState().animating) setAnimating(false);
}
