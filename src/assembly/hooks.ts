// The painter of the assembly's overlay in the 3D view (joint glyphs, snap dots), registered by the
// view side when it loads. This module imports nothing, so the store and the painter, which need
// each other, never meet a registration that is not initialised yet.
let overlayFn: (() => void) | null = null;

/** Registers the overlay painter (null removes it). */
export function setOverlayFn(fn: (() => void) | null): void {
  overlayFn = fn;
}

/** Redraws the overlay when a painter is registered. */
export function drawOverlay(): void {
  overlayFn?.();
}
