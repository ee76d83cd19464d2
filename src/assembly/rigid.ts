// Placements as rigid motions. Placements are stored with ten decimals and composed over many moves
// and drags, and files come from other programs, so a placement's rotation is seldom orthonormal
// to the last bit; the modelling service's kernel refuses anything that is not. A rotation part
// orthonormal within 1e-6 (and not mirrored) is taken as the nearest rotation, the orthogonal factor
// of its polar decomposition (the Newton–Schulz iteration, which treats rows and columns alike);
// anything else is no rigid motion. The service checks placements the same way.
import type { M4 } from './types';

/** How far a rotation part's columns may be from orthonormal and still be taken as a rotation. */
export const RIGID_SLACK = 1e-6;
/** The modelling range: no placement moves a part further than this from the origin (mm). */
export const PLACEMENT_RANGE = 1e6;

export type PlacementFault = 'notRigid' | 'outOfRange';

type M3 = number[][];

// Rows of the rotation part of a column-major 4×4 matrix.
const rotationOf = (T: M4): M3 => [
  [T[0], T[4], T[8]],
  [T[1], T[5], T[9]],
  [T[2], T[6], T[10]],
];

// RᵀR − I: how far the columns are from orthonormal.
function gramError(r: M3): M3 {
  const e: M3 = [[], [], []];
  for (let a = 0; a < 3; a++)
    for (let b = 0; b < 3; b++) e[a][b] = r[0][a] * r[0][b] + r[1][a] * r[1][b] + r[2][a] * r[2][b] - (a === b ? 1 : 0);
  return e;
}

const largest = (e: M3) => Math.max(...e.flat().map(Math.abs));

const determinant = (r: M3) =>
  r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) -
  r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
  r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);

/** Why a placement is no rigid motion; null when it is one (within the slack). */
export function placementFault(T: M4): PlacementFault | null {
  if (T.length !== 16 || !T.every(Number.isFinite)) return 'notRigid';
  const r = rotationOf(T);
  if (!(largest(gramError(r)) <= RIGID_SLACK) || !(determinant(r) > 0)) return 'notRigid';
  if ([T[12], T[13], T[14]].some((v) => Math.abs(v) > PLACEMENT_RANGE)) return 'outOfRange';
  return null;
}

/** The nearest rigid motion (the translation kept, the last row 0, 0, 0, 1), or null for a fault. */
export function nearestRigid(T: M4): M4 | null {
  if (placementFault(T)) return null;
  let r = rotationOf(T);
  // R ← R − R·E/2 with E = RᵀR − I: each step squares the error
  for (let step = 0; step < 6; step++) {
    const e = gramError(r);
    if (largest(e) === 0) break;
    r = r.map((row) => row.map((v, j) => v - 0.5 * (row[0] * e[0][j] + row[1] * e[1][j] + row[2] * e[2][j])));
  }
  return [
    r[0][0],
    r[1][0],
    r[2][0],
    0,
    r[0][1],
    r[1][1],
    r[2][1],
    0,
    r[0][2],
    r[1][2],
    r[2][2],
    0,
    T[12],
    T[13],
    T[14],
    1,
  ];
}

/** "the placement of Crank:1 is not a rigid motion", as the service words it. */
export function placementRefusal(fault: PlacementFault, name: string): string {
  return fault === 'outOfRange'
    ? `the placement of ${name} is out of range (at most ${PLACEMENT_RANGE} mm from the origin)`
    : `the placement of ${name} is not a rigid motion`;
}
