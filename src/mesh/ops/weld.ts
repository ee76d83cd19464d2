// Welding, compacting and removal of small disconnected parts: the steps of repairing a triangle
// soup (a scan or an STL whose triangles each carry their own corners). Everything runs over
// typed arrays in a few linear passes, so that a scan of millions of triangles repairs in a
// fraction of a second. A soup is welded and repaired in WebAssembly once that is loaded
// (wasmWeld.ts); what it refuses, and everything until then, is done here with the same result.
import type { Mesh } from '../types';
import { cornerClasses, type CornerClasses } from './cornerTable';
import { bbox } from './measure';
import { joinTriangle, partForest, sizesOfParts } from './partForest';
import { weldSoup, type SoupWeld } from './soupWeld';
import { TripleTable } from './tripleTable';
import { trimmed } from './trimmed';
import { weldInWasm } from './wasmWeld';
// imported functions held in module constants: a module loader may reach an import through a
// getter on every call, which in the hot loops would cost as much as the work itself
const join = joinTriangle;

/** Keeps only the vertices that a triangle uses, numbered in the order of first use. */
export function compact(mesh: Mesh): Mesh {
  const { positions, indices, colors } = mesh;
  const map = new Int32Array(positions.length / 3).fill(-1);
  let used = 0;
  const out = new Uint32Array(indices.length);
  for (let i = 0; i < indices.length; i++) {
    const v = indices[i];
    if (map[v] < 0) map[v] = used++;
    out[i] = map[v];
  }
  const pos = new Float32Array(used * 3);
  const col = colors ? new Float32Array(used * 3) : undefined;
  for (let v = 0; v < map.length; v++) {
    const n = map[v];
    if (n < 0) continue;
    pos[n * 3] = positions[v * 3];
    pos[n * 3 + 1] = positions[v * 3 + 1];
    pos[n * 3 + 2] = positions[v * 3 + 2];
    if (col && colors) {
      col[n * 3] = colors[v * 3];
      col[n * 3 + 1] = colors[v * 3 + 1];
      col[n * 3 + 2] = colors[v * 3 + 2];
    }
  }
  return col ? { positions: pos, indices: out, colors: col } : { positions: pos, indices: out };
}

/** The weld classes through the float table, for coordinates too far out for 32-bit keys. */
function wideCornerClasses(positions: Float32Array, inverse: number): CornerClasses {
  const nv = Math.floor(positions.length / 3);
  const table = new TripleTable(nv);
  const classOf = new Int32Array(nv);
  const first: number[] = [];
  for (let v = 0; v < nv; v++) {
    const id = table.idOf(
      Math.round(positions[v * 3] * inverse),
      Math.round(positions[v * 3 + 1] * inverse),
      Math.round(positions[v * 3 + 2] * inverse),
    );
    if (id < 0) first.push(v);
    classOf[v] = id < 0 ? ~id : id;
  }
  return { classOf, first: Int32Array.from(first), count: first.length };
}

/**
 * Marks every triangle whose three corners an earlier triangle has, in any order. Triangles are
 * bucketed by their smallest corner (a counting sort keeps each bucket in triangle order), and
 * only the triangles of one bucket are compared.
 */
function markRepeats(tri: Int32Array, low: Int32Array, count: number, vertices: number): Uint8Array {
  const repeat = new Uint8Array(count);
  const start = new Int32Array(vertices + 1);
  for (let t = 0; t < count; t++) start[low[t] + 1]++;
  for (let v = 0; v < vertices; v++) start[v + 1] += start[v];
  const order = new Int32Array(count);
  const fill = start.slice(0, vertices);
  for (let t = 0; t < count; t++) order[fill[low[t]]++] = t;
  // the other two corners of a triangle, as one number: its larger corner times the vertex count
  // plus its middle one; exact while the vertex count stays below 2^26
  const rest = (t: number): number => {
    const a = tri[t * 3];
    const b = tri[t * 3 + 1];
    const c = tri[t * 3 + 2];
    const lo = a < b ? (a < c ? a : c) : b < c ? b : c;
    const hi = a > b ? (a > c ? a : c) : b > c ? b : c;
    return hi * vertices + (a + b + c - lo - hi);
  };
  for (let v = 0; v < vertices; v++) {
    const from = start[v];
    const to = start[v + 1];
    if (to - from < 2) continue;
    if (to - from <= 16) {
      for (let i = from + 1; i < to; i++) {
        const key = rest(order[i]);
        for (let j = from; j < i; j++) {
          if (!repeat[order[j]] && rest(order[j]) === key) {
            repeat[order[i]] = 1;
            break;
          }
        }
      }
      continue;
    }
    // a fan round one vertex: a set of what the bucket had so far
    const seen = new Set<number>();
    for (let i = from; i < to; i++) {
      const key = rest(order[i]);
      if (seen.has(key)) repeat[order[i]] = 1;
      else seen.add(key);
    }
  }
  return repeat;
}

/**
 * The welding without its positions: triangles over new vertices, collapsed and repeated ones
 * dropped, the vertices' classes numbered in order of first use. With `parts`, the connected parts
 * are joined (union-find) in the same pass that numbers the classes.
 */
function weldIndices(mesh: Mesh, tolerance: number, parts: boolean): SoupWeld {
  const inverse = 1 / tolerance;
  return weldSoup(mesh.positions, mesh.indices, inverse, parts) ?? weldIndexed(mesh, inverse, parts);
}

/** The welding of any index list: every vertex classified first, then the triangles read. */
function weldIndexed(mesh: Mesh, inverse: number, parts: boolean): SoupWeld {
  const { positions, indices } = mesh;
  const nv = Math.floor(positions.length / 3);
  const classes = cornerClasses(positions, inverse) ?? wideCornerClasses(positions, inverse);
  const { classOf, first } = classes;
  // the triangles over classes, without those that collapse
  const nt = Math.floor(indices.length / 3);
  const tri = new Int32Array(nt * 3);
  // each triangle's smallest corner, the key its repeats are sought by
  const low = new Int32Array(nt);
  let m = 0;
  for (let t = 0; t < nt; t++) {
    const i = indices[t * 3];
    const j = indices[t * 3 + 1];
    const k = indices[t * 3 + 2];
    if (i >= nv || j >= nv || k >= nv) continue;
    const a = classOf[i];
    const b = classOf[j];
    const c = classOf[k];
    if (a === b || b === c || a === c) continue;
    tri[m * 3] = a;
    tri[m * 3 + 1] = b;
    tri[m * 3 + 2] = c;
    low[m++] = a < b ? (a < c ? a : c) : b < c ? b : c;
  }
  const repeat = markRepeats(tri, low, m, classes.count);
  // classes numbered in order of first use, each at its first vertex's position
  const number = new Int32Array(classes.count).fill(-1);
  const part = parts ? new Int32Array(classes.count) : null;
  const tally = parts ? new Int32Array(classes.count) : null;
  const out = new Uint32Array((m - countOnes(repeat)) * 3);
  let used = 0;
  let n = 0;
  for (let t = 0; t < m; t++) {
    if (repeat[t]) continue;
    for (let k = 0; k < 3; k++) {
      const c = tri[t * 3 + k];
      if (number[c] < 0) {
        if (part) part[used] = used;
        number[c] = used++;
      }
      out[n++] = number[c];
    }
    if (part && tally) {
      join(part, out[n - 3], out[n - 2], out[n - 1]);
      tally[out[n - 3]]++;
    }
  }
  const source = new Int32Array(used);
  for (let c = 0; c < number.length; c++) if (number[c] >= 0) source[number[c]] = first[c];
  return {
    indices: out,
    vertices: used,
    source,
    stride: 1,
    part: part ? part.subarray(0, used) : null,
    tally: tally ? tally.subarray(0, used) : null,
  };
}

/**
 * The positions of the new vertices, each at its source vertex; `renumber`, when given, moves the
 * new vertices again (-1: left out) and `kept` is how many stay.
 */
function gather(positions: Float32Array, welded: SoupWeld, renumber?: Int32Array, kept?: number): Float32Array {
  const { source, stride, vertices } = welded;
  const pos = new Float32Array((kept ?? vertices) * 3);
  for (let v = 0; v < vertices; v++) {
    const to = renumber ? renumber[v] : v;
    if (to < 0) continue;
    const from = source[v * stride + stride - 1] * 3;
    pos[to * 3] = positions[from];
    pos[to * 3 + 1] = positions[from + 1];
    pos[to * 3 + 2] = positions[from + 2];
  }
  return pos;
}

/**
 * Merges vertices whose coordinates round to the same multiples of `tolerance`, keeping the first
 * one's position; drops triangles with two equal corners, repeats of a triangle in any order, and
 * triangles naming a vertex the mesh does not have.
 */
export function weld(mesh: Mesh, tolerance = 1e-5): Mesh {
  const inWasm = weldInWasm(mesh, 1 / tolerance, false);
  if (inWasm && !('source' in inWasm)) return inWasm;
  const welded = inWasm ?? weldIndices(mesh, tolerance, false);
  return { positions: gather(mesh.positions, welded), indices: welded.indices };
}

function countOnes(flags: Uint8Array): number {
  let n = 0;
  for (let i = 0; i < flags.length; i++) n += flags[i];
  return n;
}

/** Per vertex, the number of triangles of its connected part (vertices joined by triangles). */
function partSizes(vertices: number, indices: Uint32Array): Int32Array {
  return sizesOfParts(partForest(vertices, indices), indices);
}

/** Keeps the triangles whose connected part holds at least `share` of all triangles. */
export function removeSmallParts(mesh: Mesh, share = 0.01): Mesh {
  return compact({ positions: mesh.positions, indices: largePartTriangles(mesh, share) });
}

/** The triangles of the parts holding at least `share` of all triangles; the same array when that is all. */
function largePartTriangles(mesh: Mesh, share: number): Uint32Array {
  const { positions, indices } = mesh;
  const nt = Math.floor(indices.length / 3);
  const size = partSizes(Math.floor(positions.length / 3), indices);
  const minimum = share * nt;
  let kept = 0;
  for (let t = 0; t < nt; t++) if (size[indices[t * 3]] >= minimum) kept++;
  if (kept === nt && indices.length === nt * 3) return indices;
  const out = new Uint32Array(kept * 3);
  let n = 0;
  for (let t = 0; t < nt; t++) {
    if (size[indices[t * 3]] < minimum) continue;
    out[n++] = indices[t * 3];
    out[n++] = indices[t * 3 + 1];
    out[n++] = indices[t * 3 + 2];
  }
  return out;
}

/** The diagonal of the vertices' bounding box. */
function diagonalOf(mesh: Mesh): number {
  const [x0, y0, z0, x1, y1, z1] = bbox(mesh);
  return Math.hypot(x1 - x0, y1 - y0, z1 - z0);
}

/** Repair's welding tolerance: a millionth of the bounding-box diagonal. */
const repairTolerance = (mesh: Mesh): number => (diagonalOf(mesh) || 1) * 1e-6;

/**
 * The mesh with the vertices that share a place (at repair's tolerance) made one, so that its open
 * edges are the ones the shape really has, whatever its numbering. Only triangles that collapse
 * (two corners at one place) are dropped: a triangle and its reverse on top of it, the two sides
 * of a sheet, both stay, and the sheet stays closed on itself.
 */
export function weldInPlace(mesh: Mesh): Mesh {
  const { positions, indices } = mesh;
  const inverse = 1 / repairTolerance(mesh);
  const { classOf, first, count } = cornerClasses(positions, inverse) ?? wideCornerClasses(positions, inverse);
  const nv = classOf.length;
  const out = new Uint32Array(Math.floor(indices.length / 3) * 3);
  let n = 0;
  for (let t = 0; t < out.length; t += 3) {
    const i = indices[t];
    const j = indices[t + 1];
    const k = indices[t + 2];
    if (i >= nv || j >= nv || k >= nv) continue;
    const a = classOf[i];
    const b = classOf[j];
    const c = classOf[k];
    if (a === b || b === c || a === c) continue;
    out[n++] = a;
    out[n++] = b;
    out[n++] = c;
  }
  const pos = new Float32Array(count * 3);
  for (let c = 0; c < count; c++) pos.set(positions.subarray(first[c] * 3, first[c] * 3 + 3), c * 3);
  return compact({ positions: pos, indices: trimmed(out, n) });
}

/** Welds at a millionth of the bounding-box diagonal, then drops parts under 0.2 % of the triangles. */
export function repair(mesh: Mesh): Mesh {
  const tolerance = repairTolerance(mesh);
  const inWasm = weldInWasm(mesh, 1 / tolerance, true);
  if (inWasm && !('source' in inWasm)) return inWasm;
  const welded = inWasm ?? weldIndices(mesh, tolerance, true);
  const { indices, vertices } = welded;
  const parent = welded.part as Int32Array;
  // roots are the smallest vertex of their part, so one pass in order settles every vertex and
  // sums the triangles counted at its vertices into each root
  const size = welded.tally as Int32Array;
  for (let v = 0; v < vertices; v++) {
    const root = parent[parent[v]];
    parent[v] = root;
    if (root !== v) size[root] += size[v];
  }
  const minimum = 0.002 * (indices.length / 3);
  // a dropped part shares no vertex with a kept one, so the kept vertices keep their order of
  // first use: each moves down by the dropped vertices numbered before it. The new numbers take
  // the place of the roots, each written after its own root was read.
  const renumber = parent;
  let kept = 0;
  let firstDropped = vertices;
  for (let v = 0; v < vertices; v++) {
    if (size[parent[v]] >= minimum) renumber[v] = kept++;
    else {
      renumber[v] = -1;
      if (v < firstDropped) firstDropped = v;
    }
  }
  if (kept === vertices) return { positions: gather(mesh.positions, welded), indices };
  // the welded triangles are this function's own: the kept ones move down in place, renumbered
  // only when a dropped vertex came before a kept one
  const moved = firstDropped < kept;
  let n = 0;
  for (let t = 0; t + 2 < indices.length; t += 3) {
    const a = renumber[indices[t]];
    if (a < 0) continue;
    if (moved) {
      indices[n] = a;
      indices[n + 1] = renumber[indices[t + 1]];
      indices[n + 2] = renumber[indices[t + 2]];
    } else if (n !== t) {
      indices[n] = indices[t];
      indices[n + 1] = indices[t + 1];
      indices[n + 2] = indices[t + 2];
    }
    n += 3;
  }
  return { positions: gather(mesh.positions, welded, renumber, kept), indices: trimmed(indices, n) };
}
