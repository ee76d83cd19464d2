// Fit-point splines: the C2 cubic through the fit points with chord-length parameters and
// optional tangent handles, its exact cubic Bezier poles (what is stored and what the kernel
// builds when handles are set), sampling of poles, and the tangent handles the editor shows.
//
// One closure rule serves the solver's data, the stored curves, the profiles and the drawing: a
// spline is closed when it has more than three fit points and its first and last fit point lie
// within SPLINE_CLOSE of each other. Wherever a closed spline is written out, its last point is
// an exact copy of its first, so the kernel (which wants them within 1e-9 to build a periodic
// curve) and the service's chaining (1e-6) see it closed too.
import type { V2 } from '../types';

/** Largest gap between the ends of a closed spline (mm). */
export const SPLINE_CLOSE = 1e-6;

const dist = (a: V2, b: V2): number => Math.hypot(b[0] - a[0], b[1] - a[1]);
const chord = (a: V2, b: V2): number => Math.max(1e-9, dist(a, b));

/** Whether fit points make a closed spline. */
export function isClosedSpline(pts: readonly V2[]): boolean {
  return pts.length > 3 && dist(pts[0], pts[pts.length - 1]) < SPLINE_CLOSE;
}

/** The fit points with a closed spline's last point made an exact copy of its first. */
export function closeSpline(pts: readonly V2[]): V2[] {
  const out = pts.map((p): V2 => [p[0], p[1]]);
  if (isClosedSpline(out)) out[out.length - 1] = [out[0][0], out[0][1]];
  return out;
}

/**
 * The derivative at every fit point with respect to the chord-length parameter. `fixed` gives a
 * derivative per fit point or null where the spline is free there.
 */
export function splineDerivatives(pts: readonly V2[], fixed: readonly (V2 | null | undefined)[] = []): V2[] {
  const total = pts.length;
  if (total < 2) return pts.map((): V2 => [0, 0]);
  const closed = isClosedSpline(pts);
  const n = closed ? total - 1 : total;
  const given = (i: number): V2 | null => fixed[i] ?? (closed && i === 0 ? (fixed[total - 1] ?? null) : null);
  const h: number[] = [];
  for (let k = 0; k < (closed ? n : n - 1); k++) h.push(chord(pts[k], pts[(k + 1) % n]));
  const delta = (k: number, c: 0 | 1): number => (pts[(k + 1) % n][c] - pts[k][c]) / h[k];

  // rows of the system A·D = R, for x and y together
  const A = Array.from({ length: n }, () => new Array<number>(n).fill(0));
  const R = Array.from({ length: n }, (): [number, number] => [0, 0]);
  for (let i = 0; i < n; i++) {
    const g = given(i);
    if (g) {
      A[i][i] = 1;
      R[i] = [g[0], g[1]];
    } else if (closed || (i > 0 && i < n - 1)) {
      const prev = (i - 1 + n) % n;
      const next = (i + 1) % n;
      const h0 = h[prev];
      const h1 = h[i];
      A[i][prev] += h1;
      A[i][i] += 2 * (h0 + h1);
      A[i][next] += h0;
      for (const c of [0, 1] as const) R[i][c] = 3 * (h1 * delta(prev, c) + h0 * delta(i, c));
    } else if (i === 0) {
      A[0][0] = 2;
      A[0][1] = 1;
      R[0] = [3 * delta(0, 0), 3 * delta(0, 1)];
    } else {
      A[i][i - 1] = 1;
      A[i][i] = 2;
      R[i] = [3 * delta(i - 1, 0), 3 * delta(i - 1, 1)];
    }
  }
  const D = gauss(A, R);
  if (closed) D.push([D[0][0], D[0][1]]);
  return D;
}

/** Gaussian elimination with partial pivoting; a zero pivot is replaced by 1e-12. */
function gauss(A: number[][], R: [number, number][]): V2[] {
  const n = R.length;
  for (let c = 0; c < n; c++) {
    let p = c;
    for (let r = c + 1; r < n; r++) if (Math.abs(A[r][c]) > Math.abs(A[p][c])) p = r;
    [A[c], A[p]] = [A[p], A[c]];
    [R[c], R[p]] = [R[p], R[c]];
    if (A[c][c] === 0) A[c][c] = 1e-12;
    for (let r = c + 1; r < n; r++) {
      const f = A[r][c] / A[c][c];
      if (f === 0) continue;
      for (let k = c; k < n; k++) A[r][k] -= f * A[c][k];
      R[r][0] -= f * R[c][0];
      R[r][1] -= f * R[c][1];
    }
  }
  const D: V2[] = Array.from({ length: n }, (): V2 => [0, 0]);
  for (let r = n - 1; r >= 0; r--) {
    let x = R[r][0];
    let y = R[r][1];
    for (let k = r + 1; k < n; k++) {
      x -= A[r][k] * D[k][0];
      y -= A[r][k] * D[k][1];
    }
    D[r] = [x / A[r][r], y / A[r][r]];
  }
  return D;
}

/** The cubic Bezier poles of the whole spline: P0, C, C, P1, C, C, P2 ... (3·spans + 1). */
export function splinePoles(pts: readonly V2[], fixed: readonly (V2 | null | undefined)[] = []): V2[] {
  if (pts.length === 0) return [];
  const P = closeSpline(pts);
  const D = splineDerivatives(P, fixed);
  const poles: V2[] = [P[0]];
  for (let i = 0; i + 1 < P.length; i++) {
    const h = chord(P[i], P[i + 1]);
    poles.push(
      [P[i][0] + (D[i][0] * h) / 3, P[i][1] + (D[i][1] * h) / 3],
      [P[i + 1][0] - (D[i + 1][0] * h) / 3, P[i + 1][1] - (D[i + 1][1] * h) / 3],
      P[i + 1],
    );
  }
  return poles;
}

/** Points along Bezier poles: pole 0, then `per` points per span. */
export function splineSample(poles: readonly V2[], per = 12): V2[] {
  if (poles.length === 0) return [];
  const out: V2[] = [[poles[0][0], poles[0][1]]];
  for (let s = 0; s + 3 < poles.length; s += 3) {
    const [p0, c1, c2, p1] = [poles[s], poles[s + 1], poles[s + 2], poles[s + 3]];
    for (let j = 1; j <= per; j++) {
      const t = j / per;
      const u = 1 - t;
      const b0 = u * u * u;
      const b1 = 3 * t * u * u;
      const b2 = 3 * t * t * u;
      const b3 = t * t * t;
      out.push([b0 * p0[0] + b1 * c1[0] + b2 * c2[0] + b3 * p1[0], b0 * p0[1] + b1 * c1[1] + b2 * c2[1] + b3 * p1[1]]);
    }
  }
  return out;
}

/** Chord used for the handle of fit point i: to the next point, or the previous for the last. */
function handleChord(pts: readonly V2[], i: number): number {
  return i + 1 < pts.length ? chord(pts[i], pts[i + 1]) : chord(pts[i - 1], pts[i]);
}

/** The end of the tangent handle shown at fit point i (its mirror end is 2·P(i) minus this). */
export function handleEnd(pts: readonly V2[], ders: readonly V2[], i: number): V2 {
  const h = handleChord(pts, i);
  return [pts[i][0] + (ders[i][0] * h) / 3, pts[i][1] + (ders[i][1] * h) / 3];
}

/** The derivative at fit point i whose handle ends at `end`. */
export function derivativeFromHandle(pts: readonly V2[], i: number, end: V2): V2 {
  const h = handleChord(pts, i);
  return [((end[0] - pts[i][0]) * 3) / h, ((end[1] - pts[i][1]) * 3) / h];
}
