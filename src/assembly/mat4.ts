// 4×4 matrices in column-major order (element 4 × column + row), the form of an occurrence's
// placement, with the few operations the joints need: products, the inverse of a placement, turns
// and shifts about the principal axes, and points and directions carried between frames.
import type { Axis, M4, V3 } from './types';

export const identity = (): M4 => [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];

export function mul(a: M4, b: M4): M4 {
  const out = new Array<number>(16);
  for (let c = 0; c < 4; c++) {
    for (let r = 0; r < 4; r++) {
      out[c * 4 + r] = a[r] * b[c * 4] + a[4 + r] * b[c * 4 + 1] + a[8 + r] * b[c * 4 + 2] + a[12 + r] * b[c * 4 + 3];
    }
  }
  return out;
}

/** The product of any number of matrices, left to right. */
export function chain(...ms: M4[]): M4 {
  return ms.reduce((acc, m) => mul(acc, m));
}

/**
 * The inverse of an affine matrix (the last row is taken as 0, 0, 0, 1): the 3×3 part inverted by
 * its adjugate, so a placement that is not a pure rotation still inverts. A singular part gives the
 * identity rather than infinities.
 */
export function invert(m: M4): M4 {
  const [a, b, c, , d, e, f, , g, h, i] = m;
  const A = e * i - f * h;
  const B = -(b * i - c * h);
  const C = b * f - c * e;
  const det = a * A + d * B + g * C;
  if (!Number.isFinite(det) || Math.abs(det) < 1e-300) return identity();
  const k = 1 / det;
  const r = [
    A * k,
    B * k,
    C * k,
    -(d * i - f * g) * k,
    (a * i - c * g) * k,
    -(a * f - c * d) * k,
    (d * h - e * g) * k,
    -(a * h - b * g) * k,
    (a * e - b * d) * k,
  ];
  const tx = m[12];
  const ty = m[13];
  const tz = m[14];
  return [
    r[0],
    r[1],
    r[2],
    0,
    r[3],
    r[4],
    r[5],
    0,
    r[6],
    r[7],
    r[8],
    0,
    -(r[0] * tx + r[3] * ty + r[6] * tz),
    -(r[1] * tx + r[4] * ty + r[7] * tz),
    -(r[2] * tx + r[5] * ty + r[8] * tz),
    1,
  ];
}

const AXIS_INDEX: Readonly<Record<Axis, number>> = { x: 0, y: 1, z: 2 };

/** The turn about a principal axis by `deg` degrees. */
export function rot(axis: Axis, deg: number): M4 {
  const t = (deg * Math.PI) / 180;
  const c = Math.cos(t);
  const s = Math.sin(t);
  const m = identity();
  const i = AXIS_INDEX[axis];
  const j = (i + 1) % 3;
  const k = (i + 2) % 3;
  m[j * 4 + j] = c;
  m[j * 4 + k] = s;
  m[k * 4 + j] = -s;
  m[k * 4 + k] = c;
  return m;
}

/** The shift along a principal axis by `d` mm. */
export function shift(axis: Axis, d: number): M4 {
  const m = identity();
  m[12 + AXIS_INDEX[axis]] = d;
  return m;
}

export function translation(v: readonly number[]): M4 {
  const m = identity();
  m[12] = v[0] ?? 0;
  m[13] = v[1] ?? 0;
  m[14] = v[2] ?? 0;
  return m;
}

export function toWorld(T: M4, p: readonly number[]): V3 {
  return [
    T[0] * p[0] + T[4] * p[1] + T[8] * p[2] + T[12],
    T[1] * p[0] + T[5] * p[1] + T[9] * p[2] + T[13],
    T[2] * p[0] + T[6] * p[1] + T[10] * p[2] + T[14],
  ];
}

export function toLocal(T: M4, p: readonly number[]): V3 {
  return toWorld(invert(T), p);
}

export function normalize(v: readonly number[]): V3 {
  const l = Math.hypot(v[0], v[1], v[2]);
  return l > 0 ? [v[0] / l, v[1] / l, v[2] / l] : [0, 0, 0];
}

export function dirToWorld(T: M4, d: readonly number[]): V3 {
  return normalize([
    T[0] * d[0] + T[4] * d[1] + T[8] * d[2],
    T[1] * d[0] + T[5] * d[1] + T[9] * d[2],
    T[2] * d[0] + T[6] * d[1] + T[10] * d[2],
  ]);
}

export function dirToLocal(T: M4, d: readonly number[]): V3 {
  return dirToWorld(invert(T), d);
}

/** The rotation of a matrix as a unit quaternion (x, y, z, w). */
export function quaternion(m: M4): [number, number, number, number] {
  const m00 = m[0];
  const m11 = m[5];
  const m22 = m[10];
  const trace = m00 + m11 + m22;
  let x: number;
  let y: number;
  let z: number;
  let w: number;
  if (trace > 0) {
    const s = Math.sqrt(trace + 1) * 2;
    w = 0.25 * s;
    x = (m[6] - m[9]) / s;
    y = (m[8] - m[2]) / s;
    z = (m[1] - m[4]) / s;
  } else if (m00 > m11 && m00 > m22) {
    const s = Math.sqrt(1 + m00 - m11 - m22) * 2;
    w = (m[6] - m[9]) / s;
    x = 0.25 * s;
    y = (m[4] + m[1]) / s;
    z = (m[8] + m[2]) / s;
  } else if (m11 > m22) {
    const s = Math.sqrt(1 + m11 - m00 - m22) * 2;
    w = (m[8] - m[2]) / s;
    x = (m[4] + m[1]) / s;
    y = 0.25 * s;
    z = (m[9] + m[6]) / s;
  } else {
    const s = Math.sqrt(1 + m22 - m00 - m11) * 2;
    w = (m[1] - m[4]) / s;
    x = (m[8] + m[2]) / s;
    y = (m[9] + m[6]) / s;
    z = 0.25 * s;
  }
  const l = Math.hypot(x, y, z, w) || 1;
  return [x / l, y / l, z / l, w / l];
}
