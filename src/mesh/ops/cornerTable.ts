// The welding's table of quantised corners: each vertex's coordinates rounded to whole multiples
// of the tolerance, and the number of the first vertex met at each rounded point. The rounded
// coordinates are 32-bit integers kept in one typed array in order of first meeting, and the hash
// slots hold only class numbers, so a scan's millions of corners make no objects. A small table of
// the classes met last sits in front of the large one, each entry holding its point beside its
// class: a soup's triangles come in runs over the surface, so a corner met again is mostly found
// there with one memory access, without a cache miss in the large table.
// Behind it a bit per hash value says whether a point may have been met at all: a point whose bit
// is clear is new and only appended; the large table takes the appended classes in one go when a
// point whose bit is set has to be looked up.

/** Whether every quantised coordinate round(v / tolerance) is a 32-bit integer (not NaN either). */
const fitsInt32 = (q: number): boolean => q >= -2147483648 && q <= 2147483647;

/** The hash of a quantised corner; the table takes its top bits, the benchmarks' floor the same. */
export function cornerHash(x: number, y: number, z: number): number {
  let h = Math.imul(x ^ (x >>> 16), 0x85ebca6b) + y;
  h = Math.imul(h ^ (h >>> 13), 0xc2b2ae35) + z;
  return Math.imul(h ^ (h >>> 16), 0x9e3779b1);
}

/** A hash of a corner's coordinate bits, for the tables of recent corners taken as they are. */
export function bitsHash(x: number, y: number, z: number): number {
  return Math.imul(Math.imul(x, 0x9e3779b1) ^ Math.imul(y, 0x85ebca6b) ^ z, 0xc2b2ae35);
}

/** The corners after which a table of recent corners is kept only if a quarter were found there. */
const TRIAL = 1 << 16;

/** The number of entries of the table of recent classes, as a power of two (256 kB). */
const RECENT_BITS = 14;

/** The weld classes of a vertex list: every vertex's class, numbered in order of first meeting. */
export interface CornerClasses {
  /** per vertex, the number of its class */
  classOf: Int32Array;
  /** per class, its first vertex */
  first: Int32Array;
  count: number;
}

/**
 * Groups the vertices whose coordinates round to the same multiples of 1 / `inverse`; null when a
 * rounded coordinate is not a 32-bit integer (a far or non-finite point), which the caller then
 * handles with wider keys.
 */
export function cornerClasses(positions: Float32Array, inverse: number): CornerClasses | null {
  const nv = Math.floor(positions.length / 3);
  const classOf = new Int32Array(nv);
  // a triangle soup has about six corners per point, an indexed mesh one: start between the two
  let bits = 4;
  while (1 << bits < nv / 2 && bits < 30) bits++;
  let slots = new Int32Array(1 << bits).fill(-1);
  let mask = slots.length - 1;
  let shift = 32 - bits;
  let keys = new Int32Array(Math.max(48, (slots.length >> 1) * 3));
  let first = new Int32Array(keys.length / 3);
  let seenBits = 10;
  while (1 << seenBits < nv * 4 && seenBits < 30) seenBits++;
  const seen = new Int32Array(1 << (seenBits - 5));
  // per entry: the rounded x, y and z and the class number, -1 while empty
  const recent = new Int32Array(4 << RECENT_BITS);
  for (let e = 3; e < recent.length; e += 4) recent[e] = -1;
  // the same for the coordinates' bits as they are: a corner equal to a recent one to the bit is
  // of its class without being rounded. Triangles in no order over the surface seldom meet a
  // recent corner: when few of the first corners are found in one of the two tables, that table
  // is left out for the rest.
  const bitsOf = new Int32Array(positions.buffer, positions.byteOffset, nv * 3);
  const same = new Int32Array(4 << RECENT_BITS);
  for (let e = 3; e < same.length; e += 4) same[e] = -1;
  let twins = true;
  let twinsMet = 0;
  let nearby = true;
  let nearbyMet = 0;
  let count = 0;
  // the classes below this number are in the large table
  let tabled = 0;
  for (let v = 0; v < nv; v++) {
    if (v === TRIAL) {
      twins = twinsMet * 4 >= v;
      nearby = nearbyMet * 4 >= v - twinsMet;
    }
    // where this corner's bits go in the table of recent bits; entry 0 while it is left out
    let twin = 0;
    if (twins) {
      const bx = bitsOf[v * 3];
      const by = bitsOf[v * 3 + 1];
      const bz = bitsOf[v * 3 + 2];
      twin = (bitsHash(bx, by, bz) >>> (32 - RECENT_BITS)) << 2;
      const met = same[twin + 3];
      if (met >= 0 && same[twin] === bx && same[twin + 1] === by && same[twin + 2] === bz) {
        classOf[v] = met;
        twinsMet++;
        continue;
      }
      same[twin] = bx;
      same[twin + 1] = by;
      same[twin + 2] = bz;
    }
    const x = Math.round(positions[v * 3] * inverse);
    const y = Math.round(positions[v * 3 + 1] * inverse);
    const z = Math.round(positions[v * 3 + 2] * inverse);
    if (!fitsInt32(x) || !fitsInt32(y) || !fitsInt32(z)) return null;
    const hash = cornerHash(x, y, z);
    // where this point goes in the table of recent points; entry 0 while it is left out
    let near = 0;
    if (nearby) {
      near = (hash >>> (32 - RECENT_BITS)) << 2;
      const met = recent[near + 3];
      if (met >= 0 && recent[near] === x && recent[near + 1] === y && recent[near + 2] === z) {
        classOf[v] = met;
        same[twin + 3] = met;
        nearbyMet++;
        continue;
      }
    }
    const bit = hash >>> (32 - seenBits);
    let id = -1;
    if (seen[bit >>> 5] & (1 << (bit & 31))) {
      if (count * 2 > slots.length) {
        // more than half full: twice the slots, every class placed again
        while (count * 2 > 1 << bits) bits++;
        slots = new Int32Array(1 << bits).fill(-1);
        mask = slots.length - 1;
        shift = 32 - bits;
        tabled = 0;
      }
      for (; tabled < count; tabled++) {
        let at = cornerHash(keys[tabled * 3], keys[tabled * 3 + 1], keys[tabled * 3 + 2]) >>> shift;
        while (slots[at] >= 0) at = (at + 1) & mask;
        slots[at] = tabled;
      }
      let at = hash >>> shift;
      id = slots[at];
      while (id >= 0 && (keys[id * 3] !== x || keys[id * 3 + 1] !== y || keys[id * 3 + 2] !== z)) {
        at = (at + 1) & mask;
        id = slots[at];
      }
    } else seen[bit >>> 5] |= 1 << (bit & 31);
    if (id < 0) {
      id = count++;
      if (id * 3 + 3 > keys.length) {
        const wider = new Int32Array(keys.length * 2);
        wider.set(keys);
        keys = wider;
        const longer = new Int32Array(first.length * 2);
        longer.set(first);
        first = longer;
      }
      keys[id * 3] = x;
      keys[id * 3 + 1] = y;
      keys[id * 3 + 2] = z;
      first[id] = v;
    }
    classOf[v] = id;
    same[twin + 3] = id;
    recent[near] = x;
    recent[near + 1] = y;
    recent[near + 2] = z;
    recent[near + 3] = id;
  }
  return { classOf, first: first.subarray(0, count), count };
}
