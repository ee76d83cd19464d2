// Seam normals of a sampled patch mesh: samples that coincide (to 0.1 µm) and whose normals lie
// within a few degrees of their mean all take the mean, so patch borders draw no shading line
// while creases keep theirs. smoothSeams does a whole mesh at once; a SeamIndex keeps the groups
// of a mesh so that after a drag only the groups of the moved samples are evened out again, by the
// same rule and in the same order, giving the same normals to the last bit.

/** Coordinates rounded to the 0.1 µm at which two samples count as one point. */
const quantize = (x: number): number => Math.round(x * 10000);
const hashOf = (x: number, y: number, z: number): number => (x * 73856093) ^ (y * 19349663) ^ (z * 83492791);
const cosOf = (maxDeg: number): number => Math.cos((maxDeg * Math.PI) / 180);

/** Normals of points shared by several patches averaged where they lie within maxDeg of the average. */
export function smoothSeams(positions: Float32Array, normals: Float32Array, maxDeg = 6): void {
  // points are the same when they agree to 0.1 µm: grouped through an open-addressed table of the
  // first point of each group, found by a numeric hash of the rounded coordinates
  const count = positions.length / 3;
  const q = new Float64Array(positions.length);
  for (let i = 0; i < positions.length; i++) q[i] = quantize(positions[i]);
  let capacity = 16;
  while (capacity < 2 * count) capacity *= 2;
  const mask = capacity - 1;
  const first = new Int32Array(capacity).fill(-1);
  const group = new Int32Array(count);
  const size: number[] = [];
  for (let i = 0; i < count; i++) {
    const x = q[3 * i];
    const y = q[3 * i + 1];
    const z = q[3 * i + 2];
    let slot = hashOf(x, y, z) & mask;
    for (;;) {
      const j = first[slot];
      if (j < 0) {
        first[slot] = i;
        group[i] = size.length;
        size.push(1);
        break;
      }
      if (q[3 * j] === x && q[3 * j + 1] === y && q[3 * j + 2] === z) {
        group[i] = group[j];
        size[group[i]]++;
        break;
      }
      slot = (slot + 1) & mask;
    }
  }
  const sum = new Float64Array(size.length * 3);
  for (let i = 0; i < count; i++) {
    const g = group[i];
    if (size[g] < 2) continue;
    sum[3 * g] += normals[3 * i];
    sum[3 * g + 1] += normals[3 * i + 1];
    sum[3 * g + 2] += normals[3 * i + 2];
  }
  // each group's mean direction once: the sums made unit, NaN where they nearly cancel
  for (let g = 0; g < size.length; g++) {
    if (size[g] < 2) continue;
    const l = Math.hypot(sum[3 * g], sum[3 * g + 1], sum[3 * g + 2]);
    if (l < 1e-9) {
      sum[3 * g] = NaN;
      continue;
    }
    sum[3 * g] /= l;
    sum[3 * g + 1] /= l;
    sum[3 * g + 2] /= l;
  }
  const cos = cosOf(maxDeg);
  for (let i = 0; i < count; i++) {
    const g = group[i];
    if (size[g] < 2) continue;
    const x = sum[3 * g];
    if (Number.isNaN(x)) continue;
    const y = sum[3 * g + 1];
    const z = sum[3 * g + 2];
    if (normals[3 * i] * x + normals[3 * i + 1] * y + normals[3 * i + 2] * z > cos) {
      normals[3 * i] = x;
      normals[3 * i + 1] = y;
      normals[3 * i + 2] = z;
    }
  }
}

/**
 * The coinciding samples of one mesh, kept across edits. At its making every sample is filed by
 * its rounded position in an open-addressed table (a chain of samples per point, in ascending
 * order); samples moved since then are set aside and looked up among themselves, and when they
 * grow many the table is made again. A group's normals are summed in ascending sample order, the
 * order smoothSeams sums them in.
 */
export class SeamIndex {
  /** every sample's rounded position now */
  private readonly q: Float64Array;
  /** every sample's rounded position when the table was made */
  private readonly filedQ: Float64Array;
  /** per table slot: the first sample filed under its point, or -1 */
  private head = new Int32Array(0);
  /** per sample: the next sample filed under the same point, or -1 */
  private readonly next: Int32Array;
  private mask = 0;
  /** samples moved since the table was made: their filing is stale */
  private readonly moved: Uint8Array;
  private movedList: number[] = [];
  private readonly cos: number;

  /** Files the samples of a mesh; raw holds their normals before smoothing and is read on updates. */
  constructor(
    private readonly positions: Float32Array,
    private readonly raw: Float32Array,
    maxDeg = 6,
  ) {
    this.cos = cosOf(maxDeg);
    const count = positions.length / 3;
    this.q = new Float64Array(positions.length);
    this.filedQ = new Float64Array(positions.length);
    this.next = new Int32Array(count);
    this.moved = new Uint8Array(count);
    this.refile();
  }

  /** Every sample filed again at its position now (after most of them moved). */
  refile(): void {
    const { q, positions } = this;
    for (let i = 0; i < positions.length; i++) q[i] = quantize(positions[i]);
    this.file();
  }

  /** Every group smoothed into normals, as smoothSeams would. */
  smoothAll(normals: Float32Array): void {
    if (this.movedList.length) this.file();
    const group: number[] = [];
    for (let slot = 0; slot < this.head.length; slot++) {
      group.length = 0;
      for (let i = this.head[slot]; i >= 0; i = this.next[i]) group.push(i);
      if (group.length) this.smooth(group, normals);
    }
  }

  /** The table made again from the positions now. */
  private file(): void {
    const count = this.next.length;
    let capacity = 16;
    while (capacity < 2 * count) capacity *= 2;
    this.mask = capacity - 1;
    this.head = new Int32Array(capacity).fill(-1);
    const tail = new Int32Array(capacity);
    this.filedQ.set(this.q);
    this.next.fill(-1);
    for (const i of this.movedList) this.moved[i] = 0;
    this.movedList = [];
    for (let i = 0; i < count; i++) {
      const slot = this.slotOf(this.q, i);
      if (this.head[slot] < 0) this.head[slot] = i;
      else this.next[tail[slot]] = i;
      tail[slot] = i;
    }
  }

  /** The slot of the point of sample i's rounded position in q: its own or the empty one to take. */
  private slotOf(q: Float64Array, i: number): number {
    const x = q[3 * i];
    const y = q[3 * i + 1];
    const z = q[3 * i + 2];
    const f = this.filedQ;
    let slot = hashOf(x, y, z) & this.mask;
    for (;;) {
      const j = this.head[slot];
      if (j < 0 || (f[3 * j] === x && f[3 * j + 1] === y && f[3 * j + 2] === z)) return slot;
      slot = (slot + 1) & this.mask;
    }
  }

  /**
   * After the samples in [from, to) of each range got new positions and raw normals: every group
   * they left or joined is smoothed again into normals. Gives back the samples whose normals were
   * written.
   */
  update(normals: Float32Array, ranges: readonly (readonly [number, number])[]): number[] {
    const { q, positions } = this;
    // the points to smooth again, each named by one sample there: where a sample was, where it is
    const points: number[] = [];
    const was = new Float64Array(3 * ranges.reduce((n, [from, to]) => n + to - from, 0));
    let w = 0;
    for (const [from, to] of ranges) {
      for (let i = from; i < to; i++) {
        const x = quantize(positions[3 * i]);
        const y = quantize(positions[3 * i + 1]);
        const z = quantize(positions[3 * i + 2]);
        if (x !== q[3 * i] || y !== q[3 * i + 1] || z !== q[3 * i + 2]) {
          was.set(q.subarray(3 * i, 3 * i + 3), 3 * w);
          points.push(-1 - w++);
          q[3 * i] = x;
          q[3 * i + 1] = y;
          q[3 * i + 2] = z;
          if (!this.moved[i]) {
            this.moved[i] = 1;
            this.movedList.push(i);
          }
        }
        points.push(i);
      }
    }
    if (2 * this.movedList.length > this.next.length / 4) this.file();
    // the moved samples by point
    const movedAt = new Map<string, number[]>();
    const keyOf = (src: Float64Array, i: number): string => `${src[3 * i]},${src[3 * i + 1]},${src[3 * i + 2]}`;
    for (const i of this.movedList) {
      const k = keyOf(q, i);
      const list = movedAt.get(k);
      if (list) list.push(i);
      else movedAt.set(k, [i]);
    }
    const done = new Set<string>();
    const written: number[] = [];
    const group: number[] = [];
    for (const p of points) {
      // p >= 0: sample p's point now; p < 0: the point a sample left, kept in was
      const src = p >= 0 ? q : was;
      const at = p >= 0 ? p : -1 - p;
      const key = keyOf(src, at);
      if (done.has(key)) continue;
      done.add(key);
      group.length = 0;
      const x = src[3 * at];
      const y = src[3 * at + 1];
      const z = src[3 * at + 2];
      const f = this.filedQ;
      let slot = hashOf(x, y, z) & this.mask;
      for (;;) {
        const j = this.head[slot];
        if (j < 0) break;
        if (f[3 * j] === x && f[3 * j + 1] === y && f[3 * j + 2] === z) {
          for (let i = j; i >= 0; i = this.next[i]) if (!this.moved[i]) group.push(i);
          break;
        }
        slot = (slot + 1) & this.mask;
      }
      const there = movedAt.get(key);
      if (there) {
        group.push(...there);
        group.sort((a, b) => a - b);
      }
      if (!group.length) continue;
      this.smooth(group, normals);
      written.push(...group);
    }
    return written;
  }
  /** One group's normals by smoothSeams' rule, from the raw normals. */
  private smooth(group: number[], normals: Float32Array): void {
    const raw = this.raw;
    let x = 0;
    let y = 0;
    let z = 0;
    if (group.length >= 2) {
      for (const i of group) {
        x += raw[3 * i];
        y += raw[3 * i + 1];
        z += raw[3 * i + 2];
      }
      const l = Math.hypot(x, y, z);
      if (l < 1e-9) x = NaN;
      else {
        x /= l;
        y /= l;
        z /= l;
      }
    } else x = NaN;
    for (const i of group) {
      const rx = raw[3 * i];
      const ry = raw[3 * i + 1];
      const rz = raw[3 * i + 2];
      if (!Number.isNaN(x) && rx * x + ry * y + rz * z > this.cos) {
        normals[3 * i] = x;
        normals[3 * i + 1] = y;
        normals[3 * i + 2] = z;
      } else {
        normals[3 * i] = rx;
        normals[3 * i + 1] = ry;
        normals[3 * i + 2] = rz;
      }
    }
  }
}
