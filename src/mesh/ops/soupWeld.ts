// Welding a triangle soup in one pass over its triangles: each corner is quantised, found or
// added in the table of rounded points, and its triangle checked for collapse and repeats and
// written out, all before the next corner is read. This holds while every vertex is named once,
// in increasing order (what an STL or a non-indexed OBJ gives); the vertices then meet their
// classes in input order, so the table's numbering is already the order of first use and the
// first vertex met of a class is its first vertex (vertices no triangle names are settled after).
// Any other index list is left to the general welding, which classifies the vertices before it
// reads the triangles. A repeated triangle has the same smallest point as the one it repeats, so
// each point keeps a chain of the kept triangles it is the smallest point of, and only that chain
// is compared.
// Two small tables of recent corners sit in front of the large one: one keyed by a corner's
// coordinate bits as they are (a corner equal to a recent one to the bit needs no rounding), one
// by its rounded point. A soup's triangles come in runs over the surface, so a corner met again
// is mostly found there with one memory access.
import { bitsHash, cornerHash } from './cornerTable';
import { inFirstUse } from './firstUse';
import { joinedRoot, rootOf } from './partForest';
import { PointTable } from './pointTable';
import { trimmed } from './trimmed';
// imported functions held in module constants: a module loader may reach an import through a
// getter on every call, which in the hot loops would cost as much as the work itself
const hashOf = cornerHash;
const bitsHashOf = bitsHash;
const rootIn = rootOf;
const joined = joinedRoot;

/** The welding of a soup: triangles over new vertices and where each new vertex comes from. */
export interface SoupWeld {
  indices: Uint32Array;
  vertices: number;
  /**
   * per new vertex, the input vertex whose position it takes: for vertex v, the last of the
   * `stride` entries from v * stride
   */
  source: Int32Array;
  stride: number;
  /** per new vertex, its parent in a union-find forest of connected parts (roots smallest) */
  part: Int32Array | null;
  /** per new vertex, the triangles counted at it: a part's triangles are the sum over its vertices */
  tally: Int32Array | null;
}

/** Whether a rounded coordinate is a 32-bit integer (not NaN either). */
const fitsInt32 = (q: number): boolean => q >= -2147483648 && q <= 2147483647;

/** The corners after which a table of recent corners is kept only if a quarter were found there. */
const TRIAL = 1 << 16;

/** The number of entries of a table of recent corners, as a power of two (256 kB). */
const RECENT_BITS = 14;

/** `array` copied into a longer one. */
function grown<T extends Int32Array | Uint32Array>(array: T, length: number): T {
  const out = new (array.constructor as new (length: number) => T)(length);
  out.set(array);
  return out;
}

/**
 * Welds a soup whose triangles name their vertices in increasing order; null when they do not,
 * when a rounded coordinate of a used vertex is not a 32-bit integer (a far or non-finite point),
 * or when the first corners show no runs over the surface.
 */
export function weldSoup(
  positions: Float32Array,
  indices: Uint32Array,
  inverse: number,
  parts: boolean,
): SoupWeld | null {
  const nv = Math.floor(positions.length / 3);
  const nt = Math.floor(indices.length / 3);
  const bitsOf = new Int32Array(positions.buffer, positions.byteOffset, nv * 3);
  // a closed surface has about half as many points as triangles; a little room above that
  const full = Math.max(64, Math.ceil((nt * 3) / 5));
  // until the first corners have shown runs over the surface, only room for them: a soup that
  // goes to the vertex-by-vertex welding then leaves little behind
  const trial = nt * 3 > TRIAL + 3;
  let out = new Uint32Array(trial ? TRIAL + 3 : nt * 3);
  // per kept triangle, the kept triangle before it with the same smallest point (+1, 0: none)
  let next = new Int32Array(trial ? TRIAL / 3 + 1 : nt);
  let room = trial ? Math.min(full, TRIAL + 3) : full;
  const table = new PointTable(room);
  // per point, the last kept triangle whose smallest point it is (+1, 0: none)
  let fan = new Int32Array(room);
  // per point, its parent in the forest of parts, set once a kept triangle joins it (points only a
  // collapsed triangle met are their own roots), and the kept triangles counted at it
  let parent = new Int32Array(parts ? room : 0);
  let tally = new Int32Array(parts ? room : 0);
  // recent points by their bits as they are and by their rounded coordinates: three keys and the
  // point + 1 per entry
  const same = new Int32Array(4 << RECENT_BITS);
  const recent = new Int32Array(4 << RECENT_BITS);
  let twins = true;
  let twinsMet = 0;
  let nearby = true;
  let nearbyMet = 0;
  let corners = 0;
  // whether a collapsed triangle added a point, which then has no place in the order of first use
  let stray = false;
  let last = -1;
  let m = 0;
  for (let t = 0; t < nt; t++) {
    const i0 = indices[t * 3];
    const i1 = indices[t * 3 + 1];
    const i2 = indices[t * 3 + 2];
    if (i0 <= last || i1 <= i0 || i2 <= i1) return null;
    last = i2;
    if (i2 >= nv) continue;
    if (corners >= TRIAL && corners < TRIAL + 3) {
      twins = twinsMet * 4 >= corners;
      nearby = nearbyMet * 4 >= corners - twinsMet;
      // triangles in no order over the surface: every corner would be sought in the large table,
      // which the vertex-by-vertex welding does with less work per corner
      if (!twins && !nearby) return null;
      out = grown(out, nt * 3);
      next = grown(next, nt);
      if (full > room) {
        room = full;
        table.reserve(room);
        fan = grown(fan, room);
        if (parts) {
          parent = grown(parent, room);
          tally = grown(tally, room);
        }
      }
    }
    const before = table.count;
    for (let k = 0; k < 3; k++) {
      const v = k === 0 ? i0 : k === 1 ? i1 : i2;
      corners++;
      const bx = bitsOf[v * 3];
      const by = bitsOf[v * 3 + 1];
      const bz = bitsOf[v * 3 + 2];
      let twin = 0;
      if (twins) {
        twin = (bitsHashOf(bx, by, bz) >>> (32 - RECENT_BITS)) << 2;
        const met = same[twin + 3];
        if (met !== 0 && same[twin] === bx && same[twin + 1] === by && same[twin + 2] === bz) {
          out[m * 3 + k] = met - 1;
          twinsMet++;
          continue;
        }
      }
      const x = Math.round(positions[v * 3] * inverse);
      const y = Math.round(positions[v * 3 + 1] * inverse);
      const z = Math.round(positions[v * 3 + 2] * inverse);
      if (!fitsInt32(x) || !fitsInt32(y) || !fitsInt32(z)) return null;
      const hash = hashOf(x, y, z);
      let p = -1;
      let near = 0;
      if (nearby) {
        near = (hash >>> (32 - RECENT_BITS)) << 2;
        const met = recent[near + 3];
        if (met !== 0 && recent[near] === x && recent[near + 1] === y && recent[near + 2] === z) {
          p = met - 1;
          nearbyMet++;
        }
      }
      if (p < 0) {
        const known = table.count;
        p = table.idOf(x, y, z, hash, v);
        if (p === known) {
          if (p === room) {
            room *= 2;
            fan = grown(fan, room);
            if (parts) {
              parent = grown(parent, room);
              tally = grown(tally, room);
            }
          }
        }
        if (nearby) {
          recent[near] = x;
          recent[near + 1] = y;
          recent[near + 2] = z;
          recent[near + 3] = p + 1;
        }
      }
      if (twins) {
        same[twin] = bx;
        same[twin + 1] = by;
        same[twin + 2] = bz;
        same[twin + 3] = p + 1;
      }
      out[m * 3 + k] = p;
    }
    const a = out[m * 3];
    const b = out[m * 3 + 1];
    const c = out[m * 3 + 2];
    if (a === b || b === c || a === c) {
      if (table.count > before) {
        stray = true;
        if (parts) for (let q = before; q < table.count; q++) parent[q] = q;
      }
      continue;
    }
    // a repeat has the same smallest point: only the kept triangles of that point's fan are compared
    const lo = a < b ? (a < c ? a : c) : b < c ? b : c;
    const hi = a > b ? (a > c ? a : c) : b > c ? b : c;
    const mid = a + b + c - lo - hi;
    let s = fan[lo];
    while (s !== 0) {
      const f = s * 3 - 3;
      const p = out[f];
      const q = out[f + 1];
      const r = out[f + 2];
      if ((p === mid || q === mid || r === mid) && (p === hi || q === hi || r === hi)) break;
      s = next[s - 1];
    }
    if (s !== 0) continue;
    next[m] = fan[lo];
    fan[lo] = m + 1;
    if (parts) {
      if (table.count === before) {
        // corners with one parent are joined already, as most are once their part has grown
        const pa = parent[a];
        if (pa === parent[b] && pa === parent[c]) tally[pa]++;
        else tally[joined(parent, a, joined(parent, b, rootIn(parent, c)))]++;
      } else {
        // the points this triangle added go straight under the root of its other corners' part,
        // or of the first of them when all three are new
        let r = before;
        if (c < before) r = rootIn(parent, c);
        if (b < before) r = r === before ? rootIn(parent, b) : joined(parent, b, r);
        if (a < before) r = r === before ? rootIn(parent, a) : joined(parent, a, r);
        if (a >= before) parent[a] = r;
        if (b >= before) parent[b] = r;
        if (c >= before) parent[c] = r;
        tally[r]++;
      }
    }
    m++;
  }
  // vertices no triangle names were not met: one of them may come first in its point
  if (corners < nv) settleUnused(positions, indices, inverse, table);
  const { keys, count } = table;
  const welded = trimmed(out, m * 3);
  if (stray) return inFirstUse(welded, count, (p) => keys[p * 4 + 3], parts);
  return {
    indices: welded,
    vertices: count,
    source: keys,
    stride: 4,
    part: parts ? parent.subarray(0, count) : null,
    tally: parts ? tally.subarray(0, count) : null,
  };
}

/** Gives each point the first of all its vertices, those that no triangle names included. */
function settleUnused(positions: Float32Array, indices: Uint32Array, inverse: number, table: PointTable): void {
  const nv = Math.floor(positions.length / 3);
  const named = new Uint8Array(nv);
  for (let t = 0; t + 2 < indices.length; t += 3) {
    if (indices[t + 2] >= nv) continue;
    named[indices[t]] = named[indices[t + 1]] = named[indices[t + 2]] = 1;
  }
  const keys = table.keys;
  for (let v = 0; v < nv; v++) {
    if (named[v]) continue;
    const x = Math.round(positions[v * 3] * inverse);
    const y = Math.round(positions[v * 3 + 1] * inverse);
    const z = Math.round(positions[v * 3 + 2] * inverse);
    if (!fitsInt32(x) || !fitsInt32(y) || !fitsInt32(z)) continue;
    const p = table.find(x, y, z, hashOf(x, y, z));
    if (p >= 0 && v < keys[p * 4 + 3]) keys[p * 4 + 3] = v;
  }
}
