// What one joint means as matrices: the frame of a joint origin, the motion of the joint's degrees
// of freedom, the alignment (offset, angle, mate half-turn) and their product, the joint matrix.
// The solver places occurrences across joints with these; the view draws joint frames with them.
import { identity, chain, mul, rot, shift, translation } from './mat4';
import { DOFS, type Axis, type Joint, type JointOrigin, type M4, type V3 } from './types';

/** A placement from a stored list: 16 finite numbers, anything else the identity. */
export function mat(e: unknown): M4 {
  if (!Array.isArray(e) || e.length !== 16 || !e.every((v) => typeof v === 'number' && Number.isFinite(v)))
    return identity();
  return [...(e as number[])];
}

/** A matrix as stored: tiny entries written as 0, the others rounded to 10 decimals. */
export function arr(m: M4): number[] {
  return m.map((v) => (Math.abs(v) < 1e-12 ? 0 : Math.round(v * 1e10) / 1e10));
}

const dot = (a: readonly number[], b: readonly number[]) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const cross = (a: readonly number[], b: readonly number[]): V3 => [
  a[1] * b[2] - a[2] * b[1],
  a[2] * b[0] - a[0] * b[2],
  a[0] * b[1] - a[1] * b[0],
];

function unit(v: readonly number[]): V3 {
  const l = Math.hypot(v[0], v[1], v[2]);
  return l > 0 && Number.isFinite(l) ? [v[0] / l, v[1] / l, v[2] / l] : [0, 0, 0];
}

/** A unit vector perpendicular to the unit vector n. */
export function perp(n: readonly number[]): V3 {
  const base: V3 = Math.abs(n[0]) >= 0.9 ? [0, 1, 0] : [1, 0, 0];
  const d = dot(base, n);
  return unit([base[0] - d * n[0], base[1] - d * n[1], base[2] - d * n[2]]);
}

/** The frame of a joint origin: columns x, y = z × x, z, and the origin as translation. */
export function frameMatrix(origin: Pick<JointOrigin, 'o' | 'x' | 'z'>): M4 {
  let z = unit(origin.z ?? [0, 0, 0]);
  if (dot(z, z) < 0.5) z = [0, 0, 1];
  const xs = origin.x ?? [0, 0, 0];
  const d = dot(xs, z);
  let x: V3 = [xs[0] - d * z[0], xs[1] - d * z[1], xs[2] - d * z[2]];
  if (!(dot(x, x) >= 1e-10)) x = perp(z);
  x = unit(x);
  const y = cross(z, x);
  const o = origin.o ?? [0, 0, 0];
  return [x[0], x[1], x[2], 0, y[0], y[1], y[2], 0, z[0], z[1], z[2], 0, o[0], o[1], o[2], 1];
}

export function dofCount(joint: Pick<Joint, 'type'>): number {
  return DOFS[joint.type]?.length ?? 0;
}

/** The joint's values cut or padded with zeros to its number of degrees of freedom. */
export function jointValues(joint: Pick<Joint, 'type'>, values: readonly number[] | undefined): number[] {
  const n = dofCount(joint);
  const out = new Array<number>(n).fill(0);
  for (let i = 0; i < n; i++) {
    const v = values?.[i];
    if (typeof v === 'number' && Number.isFinite(v)) out[i] = v;
  }
  return out;
}

/** The matrix of the joint's degrees of freedom at these values. */
export function motion(joint: Joint, values: readonly number[] = joint.values): M4 {
  const [a, b, c] = [values?.[0] ?? 0, values?.[1] ?? 0, values?.[2] ?? 0];
  const R: Axis = joint.rotAxis ?? 'z';
  const S: Axis = joint.slideAxis ?? (joint.type === 'pinSlot' ? 'x' : 'z');
  switch (joint.type) {
    case 'revolute':
      return rot(R, a);
    case 'slider':
      return shift(S, a);
    case 'cylindrical':
      return mul(shift(R, b), rot(R, a));
    case 'pinSlot':
      return mul(shift(S, b), rot(R, a));
    case 'planar':
      return chain(shift('x', a), shift('y', b), rot('z', c));
    case 'ball':
      return chain(rot('x', a), rot('y', b), rot('z', c));
    default:
      return identity();
  }
}

/** Whether the joint turns component 1 to face component 2 (the mate half-turn). */
export function mates(joint: Pick<Joint, 'flip' | 'asBuilt'>): boolean {
  return joint.asBuilt ? !!joint.flip : !joint.flip;
}

const MATE: M4 = [1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1];

export function alignMatrix(joint: Joint): M4 {
  const m = mul(translation(joint.offset ?? [0, 0, 0]), rot('z', joint.angle ?? 0));
  return mates(joint) ? mul(m, MATE) : m;
}

export function jointMatrix(joint: Joint, values: readonly number[] = joint.values): M4 {
  return mul(alignMatrix(joint), motion(joint, values));
}

/** v held within the set bounds of the joint's degree of freedom i. */
export function clampValue(joint: Pick<Joint, 'limits'>, i: number, v: number): number {
  const lim = joint.limits?.[i];
  if (!lim) return v;
  let out = v;
  if (typeof lim.min === 'number' && out < lim.min) out = lim.min;
  if (typeof lim.max === 'number' && out > lim.max) out = lim.max;
  return out;
}
