// The pure numbers of the 3D view's camera: named view directions, the orthographic frame
// height, fitting, the camera-type switch, world size of a pixel and the grid step. Kept free of
// three.js objects so they can be checked without a GPU.

export type Vec3 = readonly [number, number, number];

/** the orthographic camera's frustum height in world units at zoom 1 */
export const ORTHO_HEIGHT = 300;
/** the perspective camera's vertical field of view, in degrees */
export const FOV = 35;
/** the orthographic camera's distance from its target */
export const ORTHO_DISTANCE = 1000;
/** the length of a named-view tween, in ms */
export const TWEEN_MS = 280;

const HALF_FOV_TAN = Math.tan(((FOV / 2) * Math.PI) / 180);

/** Named views: [direction from the target to the camera, up vector]. */
export const NAMED_VIEWS: Readonly<Record<string, readonly [Vec3, Vec3]>> = {
  iso: [
    [1, 0.8, 1.2],
    [0, 1, 0],
  ],
  front: [
    [0, 0, 1],
    [0, 1, 0],
  ],
  back: [
    [0, 0, -1],
    [0, 1, 0],
  ],
  top: [
    [0, 1, 0],
    [0, 0, -1],
  ],
  bottom: [
    [0, -1, 0],
    [0, 0, 1],
  ],
  right: [
    [1, 0, 0],
    [0, 1, 0],
  ],
  left: [
    [-1, 0, 0],
    [0, 1, 0],
  ],
};

/** The up vector of a view along any direction: Y, unless the view looks almost straight along Y. */
export function customUp(dir: Vec3): Vec3 {
  const len = Math.hypot(dir[0], dir[1], dir[2]) || 1;
  const y = dir[1] / len;
  return Math.abs(y) > 0.99 ? [0, 0, -Math.sign(y)] : [0, 1, 0];
}

/** The tween's ease-out curve. */
export const easeOut = (k: number) => 1 - (1 - k) ** 3;

/** The box diagonal used for fitting: 100 for an empty or point box. */
export function fitSize(min: Vec3, max: Vec3): number {
  const s = Math.hypot(max[0] - min[0], max[1] - min[1], max[2] - min[2]);
  return s > 0 ? s : 100;
}

/**
 * Whether a rectangle of the plane the view looks straight at, given by its corners in screen
 * axes (right, up) measured from the view's target, lies inside a view `widthPx` × `heightPx`
 * big at `wpp` world units per pixel, keeping `marginPx` free along each border.
 */
export function rectFitsView(
  lo: readonly [number, number],
  hi: readonly [number, number],
  widthPx: number,
  heightPx: number,
  wpp: number,
  marginPx = 24,
): boolean {
  const halfW = Math.max(0, widthPx / 2 - marginPx) * wpp;
  const halfH = Math.max(0, heightPx / 2 - marginPx) * wpp;
  return Math.max(Math.abs(lo[0]), Math.abs(hi[0])) <= halfW && Math.max(Math.abs(lo[1]), Math.abs(hi[1])) <= halfH;
}

/** Where a fit puts the camera: distance from the box centre, and the orthographic zoom. */
export function fitCamera(size: number, perspective: boolean, zoom: number): { distance: number; zoom: number } {
  if (perspective) return { distance: (0.62 * size) / HALF_FOV_TAN, zoom };
  return { distance: ORTHO_DISTANCE, zoom: ORTHO_HEIGHT / (1.25 * size) };
}

/** The perspective distance that shows what the orthographic camera at this zoom shows. */
export const perspectiveDistance = (zoom: number) => ORTHO_HEIGHT / zoom / 2 / HALF_FOV_TAN;
/** The orthographic zoom that shows what the perspective camera at this distance shows. */
export const orthoZoom = (distance: number) => ORTHO_HEIGHT / (2 * distance * HALF_FOV_TAN);

/** World units per CSS pixel of a view `height` pixels high. */
export function worldPerPixel(perspective: boolean, distance: number, zoom: number, height: number): number {
  const h = Math.max(1, height);
  return perspective ? (2 * distance * HALF_FOV_TAN) / h : ORTHO_HEIGHT / zoom / h;
}

/** Rounds up to the 1-2-5 series of powers of ten. */
export function roundUp125(want: number): number {
  if (!(want > 0) || !Number.isFinite(want)) return 1;
  const p = 10 ** Math.floor(Math.log10(want));
  for (const m of [1, 2, 5, 10]) if (m * p >= want * (1 - 1e-9)) return m * p;
  return 10 * p;
}

/**
 * The grid (and snap) step in mm for a view of `wpp` mm per pixel: about 14 pixels, on the 1-2-5
 * series of the document unit (`unitMm` mm per unit), so inch documents get round inch steps.
 */
export function gridStep(wpp: number, unitMm = 1): number {
  return roundUp125((14 * wpp) / unitMm) * unitMm;
}
