// How an occurrence's placement reads in its properties: the translation as three lengths, and the
// rotation as three angles turned about the assembly's fixed X axis first, then its fixed Y axis,
// then its fixed Z axis (the rotation is Rz · Ry · Rx).
import { fmtLen, unitLabel } from '../../model/units';
import type { M4 } from '../types';

const DEG = 180 / Math.PI;

/** Element (row r, column c) of a column-major placement. */
const at = (T: M4, r: number, c: number) => T[c * 4 + r];

/** The angles in degrees about the fixed X, Y and Z axes, in that order. */
export function eulerXYZ(T: M4): [number, number, number] {
  const sy = -at(T, 2, 0);
  if (Math.abs(sy) < 1 - 1e-9) {
    return [
      Math.atan2(at(T, 2, 1), at(T, 2, 2)) * DEG,
      Math.asin(sy) * DEG,
      Math.atan2(at(T, 1, 0), at(T, 0, 0)) * DEG,
    ];
  }
  // turned a quarter about Y: X and Z turn about the same line, so X takes none of it
  return [0, sy > 0 ? 90 : -90, Math.atan2(-at(T, 0, 1), at(T, 1, 1)) * DEG];
}

/** An angle with at most two decimals, never "-0". */
export function fmtAngle(deg: number): string {
  const v = Math.round(deg * 100) / 100;
  return `${v === 0 ? 0 : v}°`;
}

/** "x · y · z mm" and "a° · b° · c°". */
export function positionTexts(T: M4): { at: string; turn: string } {
  return {
    at: `${[T[12], T[13], T[14]].map((v) => fmtLen(v)).join(' · ')} ${unitLabel()}`,
    turn: eulerXYZ(T).map(fmtAngle).join(' · '),
  };
}
