// The welding's table of rounded points: open addressing with linear probing over typed arrays,
// each point's rounded x, y and z and its first vertex kept in one array in order of first
// meeting, the slots holding only point numbers.
// Beside the slots, a byte per slot holds a few bits of its point's hash (0 while free): a search
// runs along these bytes, 64 to a cache line, and reads a slot and its point's coordinates only
// where the bits agree, so a new point is mostly added without reading the points it passes.
import { cornerHash } from './cornerTable';
// imported functions held in module constants: a module loader may reach an import through a
// getter on every call, which in the hot loops would cost as much as the work itself
const hashOf = cornerHash;

/** The low seven bits of a point's hash (the slots go by its high bits) with the eighth set: never 0. */
const tagOf = (hash: number): number => (hash & 0x7f) | 0x80;

export class PointTable {
  /** per point: its rounded x, y and z and its first vertex */
  keys: Int32Array;
  count = 0;
  private slots: Int32Array;
  private tags: Uint8Array;
  private shift: number;

  constructor(expected: number) {
    this.keys = new Int32Array(Math.max(16, expected) * 4);
    const bits = PointTable.bitsFor(expected);
    this.slots = new Int32Array(1 << bits);
    this.tags = new Uint8Array(1 << bits);
    this.shift = 32 - bits;
  }

  /** The slot count for `points`, as a power of two: at most 0.6 full. */
  private static bitsFor(points: number): number {
    let bits = 5;
    while (1 << bits < points * 1.25 && bits < 30) bits++;
    return bits;
  }

  /** The number of the point, -1 when the table does not have it; `hash` is its corner hash. */
  find(x: number, y: number, z: number, hash: number): number {
    const { slots, tags, keys } = this;
    const mask = slots.length - 1;
    const tag = tagOf(hash);
    for (let at = hash >>> this.shift; tags[at] !== 0; at = (at + 1) & mask) {
      if (tags[at] !== tag) continue;
      const s = slots[at] * 4;
      if (keys[s] === x && keys[s + 1] === y && keys[s + 2] === z) return slots[at];
    }
    return -1;
  }

  /**
   * The number of the point; a point not met before is added with `first` as its first vertex.
   * `hash` is its corner hash.
   */
  idOf(x: number, y: number, z: number, hash: number, first: number): number {
    const tags = this.tags;
    const mask = tags.length - 1;
    const tag = tagOf(hash);
    let at = hash >>> this.shift;
    for (; tags[at] !== 0; at = (at + 1) & mask) {
      if (tags[at] !== tag) continue;
      const s = this.slots[at] * 4;
      const keys = this.keys;
      if (keys[s] === x && keys[s + 1] === y && keys[s + 2] === z) return this.slots[at];
    }
    const p = this.count++;
    if (p * 4 === this.keys.length) {
      const keys = new Int32Array(this.keys.length * 2);
      keys.set(this.keys);
      this.keys = keys;
    }
    const keys = this.keys;
    keys[p * 4] = x;
    keys[p * 4 + 1] = y;
    keys[p * 4 + 2] = z;
    keys[p * 4 + 3] = first;
    this.slots[at] = p;
    tags[at] = tag;
    if (this.count * 1.6 > tags.length) this.rebuild(PointTable.bitsFor(this.count * 2));
    return p;
  }

  /** Makes room for `points` points without growing again on the way. */
  reserve(points: number): void {
    if (points * 4 > this.keys.length) {
      const keys = new Int32Array(points * 4);
      keys.set(this.keys);
      this.keys = keys;
    }
    const bits = PointTable.bitsFor(points);
    if (1 << bits > this.slots.length) this.rebuild(bits);
  }

  /** Places every point again in a table of 2^bits slots. */
  private rebuild(bits: number): void {
    this.slots = new Int32Array(1 << bits);
    this.tags = new Uint8Array(1 << bits);
    this.shift = 32 - bits;
    const { slots, tags, keys } = this;
    const mask = slots.length - 1;
    for (let p = 0; p < this.count; p++) {
      const x = keys[p * 4];
      const y = keys[p * 4 + 1];
      const z = keys[p * 4 + 2];
      const hash = hashOf(x, y, z);
      let at = hash >>> this.shift;
      while (tags[at] !== 0) at = (at + 1) & mask;
      slots[at] = p;
      tags[at] = tagOf(hash);
    }
  }
}
