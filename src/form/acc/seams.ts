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
 * The coinciding samples of one mesh, kept across edits. Samples are filed by a hash of their
 * rounded position; each file holds its samples in ascending order, so a group's normals are
 * summed in the order smoothSeams sums them.
 */
export class SeamIndex {
  private readonly q: Float64Array;
  private readonly hash: Int32Array;
  private readonly files = new Map<number, number[]>();
  private readonly cos: number;

  /** Files the samples of a mesh; raw holds their normals before smoothing and is read on updates. */
  constructor(
    positions: Float32Array,
    private readonly raw: Float32Array,
    maxDeg = 6,
  ) {
    this.cos = cosOf(maxDeg);
    const count = positions.length / 3;
    this.q = new Float64Array(positions.length);
    this.hash = new Int32Array(count);
    for (let i = 0; i < count; i++) {
      const h = this.quantize(positions, i);
      this.hash[i] = h;
      const file = this.files.get(h);
      if (file) file.push(i);
      else this.files.set(h, [i]);
    }
  }

  /**
   * After the samples in [from, to) of each range got new positions and raw normals: every group
   * they left or joined is smoothed again into normals. Gives back the samples whose normals were
   * written.
   */
  update(positions: Float32Array, normals: Float32Array, ranges: readonly (readonly [number, number])[]): number[] {
    const touched = new Set<number>();
    for (const [from, to] of ranges) {
      for (let i = from; i < to; i++) {
        const old = this.hash[i];
        const h = this.quantize(positions, i);
        touched.add(h);
        if (h === old) continue;
        touched.add(old);
        const left = this.files.get(old)!;
        left.splice(left.indexOf(i), 1);
        if (!left.length) this.files.delete(old);
        this.hash[i] = h;
        const file = this.files.get(h);
        if (!file) this.files.set(h, [i]);
        else {
          let at = file.length;
          while (at > 0 && file[at - 1] > i) at--;
          file.splice(at, 0, i);
        }
      }
    }
    const written: number[] = [];
    const group: number[] = [];
    for (const h of touched) {
      const file = this.files.get(h);
      if (!file) continue;
      // a file may hold several points whose hashes collide: each point's samples are one group
      const taken = new Uint8Array(file.length);
      for (let s = 0; s < file.length; s++) {
        if (taken[s]) continue;
        group.length = 0;
        for (let t = s; t < file.length; t++) {
          if (!taken[t] && this.same(file[s], file[t])) {
            taken[t] = 1;
            group.push(file[t]);
          }
        }
        this.smooth(group, normals);
        written.push(...group);
      }
    }
    return written;
  }

  private quantize(positions: Float32Array, i: number): number {
    const q = this.q;
    for (let c = 0; c < 3; c++) q[3 * i + c] = quantize(positions[3 * i + c]);
    return hashOf(q[3 * i], q[3 * i + 1], q[3 * i + 2]);
  }

  private same(i: number, j: number): boolean {
    const q = this.q;
    return q[3 * i] === q[3 * j] && q[3 * i + 1] === q[3 * j + 1] && q[3 * i + 2] === q[3 * j + 2];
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
