// What the assembly asks of the 3D view, registered by the view side when it loads: the painter of
// its overlay (joint glyphs, snap dots), the mover of its camera (edit in place keeps the picture
// still) and whether the view shows a box whole (a part just inserted is brought into view). This module imports nothing, so the store and the view, which need each other, never meet
// a registration that is not initialised yet.
let overlayFn: (() => void) | null = null;

/** Registers the overlay painter (null removes it). */
export function setOverlayFn(fn: (() => void) | null): void {
  overlayFn = fn;
}

/** Redraws the overlay when a painter is registered. */
export function drawOverlay(): void {
  overlayFn?.();
}

let cameraFn: ((m: readonly number[]) => void) | null = null;

/** Registers what moves the 3D view's camera by a placement (null removes it). */
export function setCameraFn(fn: ((m: readonly number[]) => void) | null): void {
  cameraFn = fn;
}

/** Moves the camera by a 4×4 column-major placement when a view is registered. */
export function moveCameraBy(m: readonly number[]): void {
  cameraFn?.(m);
}

let showsFn: ((box: readonly number[]) => boolean) | null = null;

/** Registers what tells whether the 3D view shows a box whole (null removes it). */
export function setShowsFn(fn: ((box: readonly number[]) => boolean) | null): void {
  showsFn = fn;
}

/** Whether the view shows the box [x0, y0, z0, x1, y1, z1] whole; true without a view to ask. */
export function viewShows(box: readonly number[]): boolean {
  return showsFn?.(box) ?? true;
}
