// A hash set of number triples in typed arrays (open addressing): the welding's table of
// quantised corners and of triangles, without a string key per entry.
export class TripleTable {
  private readonly keys: Float64Array;
  private readonly slots: Int32Array;
  private readonly mask: number;
  private count = 0;

  constructor(expected: number) {
    let size = 16;
    while (size < expected * 2) size *= 2;
    this.slots = new Int32Array(size).fill(-1);
    this.mask = size - 1;
    this.keys = new Float64Array(Math.max(1, expected) * 3);
  }

  /**
   * The number of the triple (its order of first insertion); a triple not seen before is inserted
   * and answered as the bitwise complement of its new number (below zero).
   */
  idOf(a: number, b: number, c: number): number {
    const hi = (v: number) => (v / 4294967296) | 0;
    let h = Math.imul(a | 0, 73856093) ^ Math.imul(b | 0, 19349663) ^ Math.imul(c | 0, 83492791);
    h ^= Math.imul(hi(a) ^ hi(b) ^ hi(c), 2654435761);
    let at = (h ^ (h >>> 15)) & this.mask;
    for (;;) {
      const s = this.slots[at];
      if (s < 0) {
        const id = this.count++;
        this.slots[at] = id;
        this.keys[id * 3] = a;
        this.keys[id * 3 + 1] = b;
        this.keys[id * 3 + 2] = c;
        return ~id;
      }
      if (this.keys[s * 3] === a && this.keys[s * 3 + 1] === b && this.keys[s * 3 + 2] === c) return s;
      at = (at + 1) & this.mask;
    }
  }
}
