// The soup welding in WebAssembly (src/mesh/wasm/weld.c, built into build/wasm/weld.wasm): its
// loading at start-up and its use. The soup is streamed through the module a chunk of triangles at
// a time, the kept triangles coming back into the answer's own array, so the module's memory holds
// the table of points and a little per triangle but never a copy of the input or the answer.
// Until the module is loaded, where it cannot be, and for any mesh it refuses (indices not in
// increasing order, a far or non-finite point), the welding in TypeScript answers, with the same
// result to the vertex order.
import type { Mesh } from '../types';
import { inFirstUse } from './firstUse';
import type { SoupWeld } from './soupWeld';
import { trimmed } from './trimmed';

interface WeldExports {
  memory: WebAssembly.Memory;
  weld_indices(): number;
  weld_positions(): number;
  weld_output(): number;
  weld_chunk(): number;
  weld_chunk_vertices(): number;
  weld_begin(vertices: number, triangles: number, inverse: number, parts: number): number;
  weld_feed(triangles: number, base: number): number;
  weld_corners(): number;
  weld_settle(x: number, y: number, z: number, v: number): void;
  weld_stray(): number;
  weld_points(): number;
  weld_table(): number;
  weld_stride(): number;
  weld_keep_parts(): number;
}

/** The module's answer to weld_begin when it has room. */
const OK = 0;

/** The fields of a point in the module's table: its first vertex, then its number once parts are kept. */
const FIRST = 3;
const FAN = 4;

/** Past this many bytes of memory, a fresh instance takes the module's place once welding rests. */
const KEPT_MEMORY = 16 << 20;

/** How long welding rests before a large memory is given back: a batch of imports keeps it. */
const REST_MS = 10_000;

let compiled: WebAssembly.Module | null = null;
let instance: WeldExports | null = null;
let loading: Promise<boolean> | null = null;
let answers = 0;
let renewal: ReturnType<typeof setTimeout> | null = null;
// counts the drops: a load that a drop overtook leaves the module unloaded
let generation = 0;

/** The kept triangles of the welding under way, for the module's comparisons with earlier ones. */
let keptSoFar = new Uint32Array(0);

const imports = {
  env: {
    kept_is(t: number, lo: number, mid: number, hi: number): number {
      const a = keptSoFar[t * 3];
      const b = keptSoFar[t * 3 + 1];
      const c = keptSoFar[t * 3 + 2];
      const has = (p: number) => a === p || b === p || c === p;
      return has(lo) && has(mid) && has(hi) ? 1 : 0;
    },
  },
};

/** The module's bytes: read from the file under Node (tests, benchmarks), fetched in the page. */
async function moduleBytes(): Promise<ArrayBuffer> {
  const url = new URL('../../../build/wasm/weld.wasm', import.meta.url);
  if (url.protocol === 'file:') {
    const { readFile } = await import('node:fs/promises');
    const bytes = await readFile(url);
    return bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer;
  }
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url.pathname}: ${response.status}`);
  return response.arrayBuffer();
}

async function instantiate(module: WebAssembly.Module): Promise<WeldExports> {
  const made = await WebAssembly.instantiate(module, imports);
  return made.exports as unknown as WeldExports;
}

/**
 * Loads the module (once; later calls share the first): true when the welding runs in it from now
 * on, false when it could not be loaded, which leaves the TypeScript welding in its place.
 */
export function loadWeldWasm(): Promise<boolean> {
  const started = generation;
  loading ??= (async () => {
    try {
      const module = await WebAssembly.compile(await moduleBytes());
      const made = await instantiate(module);
      if (generation !== started) return false;
      compiled = module;
      instance = made;
      return true;
    } catch (error) {
      console.warn('Mesh welding in WebAssembly not loaded; welding in TypeScript', error);
      return false;
    }
  })();
  return loading;
}

/** Leaves the welding to TypeScript until the module is loaded again. */
export function dropWeldWasm(): void {
  generation++;
  if (renewal !== null) clearTimeout(renewal);
  renewal = null;
  compiled = null;
  instance = null;
  loading = null;
}

/** How many weldings the module has answered: what tests and benchmarks check they measured. */
export function weldWasmAnswers(): number {
  return answers;
}

/** Bytes of the module's memory now: what a welding took at its peak, until a fresh instance. */
export function weldWasmMemoryBytes(): number {
  return instance ? instance.memory.buffer.byteLength : 0;
}

/**
 * Streams the soup's triangles through the module, the kept ones into `out`; their count, or -1
 * when the module refused them or ran out of memory. Each chunk is cut where its vertex range
 * fits the module's position scratch.
 */
function feed(w: WeldExports, positions: Float32Array, indices: Uint32Array, out: Uint32Array): number {
  const nv = Math.floor(positions.length / 3);
  const nt = Math.floor(indices.length / 3);
  const chunk = w.weld_chunk();
  const room = w.weld_chunk_vertices();
  let kept = 0;
  for (let t = 0; t < nt;) {
    let count = Math.min(chunk, nt - t);
    const base = indices[t * 3];
    let top = indices[(t + count) * 3 - 1];
    // indices out of order: the module would refuse them
    if (top < base) return -1;
    while (Math.min(top, nv - 1) - base >= room && count > 1) {
      count >>= 1;
      top = indices[(t + count) * 3 - 1];
    }
    const end = Math.min(top + 1, nv);
    if (end - base > room) return -1;
    // the memory may have grown in the last call: views are taken afresh
    let heap = w.memory.buffer;
    new Uint32Array(heap, w.weld_indices(), count * 3).set(indices.subarray(t * 3, (t + count) * 3));
    if (end > base)
      new Float32Array(heap, w.weld_positions(), (end - base) * 3).set(positions.subarray(base * 3, end * 3));
    const added = w.weld_feed(count, base);
    if (added < 0) return -1;
    heap = w.memory.buffer;
    out.set(new Uint32Array(heap, w.weld_output(), added * 3), kept * 3);
    kept += added;
    t += count;
  }
  return kept;
}

/** Gives each point the first of all its vertices, those that no triangle names included. */
function settleUnused(w: WeldExports, positions: Float32Array, indices: Uint32Array, inverse: number): void {
  const nv = Math.floor(positions.length / 3);
  const named = new Uint8Array(nv);
  for (let t = 0; t + 2 < indices.length; t += 3) {
    if (indices[t + 2] >= nv) continue;
    named[indices[t]] = named[indices[t + 1]] = named[indices[t + 2]] = 1;
  }
  const fits = (q: number): boolean => q >= -2147483648 && q <= 2147483647;
  for (let v = 0; v < nv; v++) {
    if (named[v]) continue;
    const x = Math.round(positions[v * 3] * inverse);
    const y = Math.round(positions[v * 3 + 1] * inverse);
    const z = Math.round(positions[v * 3 + 2] * inverse);
    if (fits(x) && fits(y) && fits(z)) w.weld_settle(x, y, z, v);
  }
}

/**
 * Welds a soup at 1 / `inverse` in the module: vertices merged in order of first use at their
 * first vertex's position, collapsed and repeated triangles dropped, and with `parts` the parts
 * under 0.2 % of the triangles dropped too. When a collapsed triangle added points, the answer is
 * the welding renumbered in order of first use (with its parts joined afresh), for the caller to
 * finish. Null when the module is not loaded or refuses the mesh.
 */
export function weldInWasm(mesh: Mesh, inverse: number, parts: boolean): Mesh | SoupWeld | null {
  const w = instance;
  if (!w) return null;
  const { positions, indices } = mesh;
  const nv = Math.floor(positions.length / 3);
  const nt = Math.floor(indices.length / 3);
  let answer: Mesh | SoupWeld | null = null;
  if (w.weld_begin(nv, nt, inverse, parts ? 1 : 0) === OK) {
    const out = new Uint32Array(nt * 3);
    keptSoFar = out;
    const kept = feed(w, positions, indices, out);
    keptSoFar = new Uint32Array(0);
    if (kept >= 0) {
      if (w.weld_corners() < nv) settleUnused(w, positions, indices, inverse);
      const welded = trimmed(out, kept * 3);
      if (w.weld_stray()) {
        const { table, stride } = pointTable(w);
        answer = inFirstUse(welded, w.weld_points(), (p) => table[p * stride + FIRST], parts);
      } else answer = parts ? keptParts(w, positions, welded) : { positions: gather(w, positions), indices: welded };
      answers++;
    }
  }
  if (w.memory.buffer.byteLength > KEPT_MEMORY && compiled) renewAtRest(compiled, w);
  return answer;
}

/** The module's table of points as ints, and the ints per point. */
function pointTable(w: WeldExports): { table: Int32Array; stride: number } {
  const stride = w.weld_stride();
  return { table: new Int32Array(w.memory.buffer, w.weld_table(), w.weld_points() * stride), stride };
}

/** Each point at its first vertex's position; with `kept`, only the points numbered in FAN, there. */
function gather(w: WeldExports, positions: Float32Array, kept = -1): Float32Array {
  const { table, stride } = pointTable(w);
  const count = w.weld_points();
  const out = new Float32Array((kept < 0 ? count : kept) * 3);
  for (let p = 0; p < count; p++) {
    const to = kept < 0 ? p : table[p * stride + FAN];
    if (to < 0) continue;
    const from = table[p * stride + FIRST] * 3;
    out[to * 3] = positions[from];
    out[to * 3 + 1] = positions[from + 1];
    out[to * 3 + 2] = positions[from + 2];
  }
  return out;
}

/** The triangles of the parts the module keeps, renumbered in place when it drops any. */
function keptParts(w: WeldExports, positions: Float32Array, indices: Uint32Array): Mesh {
  const kept = w.weld_keep_parts();
  if (kept === w.weld_points()) return { positions: gather(w, positions), indices };
  const { table, stride } = pointTable(w);
  let n = 0;
  for (let t = 0; t + 2 < indices.length; t += 3) {
    const a = table[indices[t] * stride + FAN];
    if (a < 0) continue;
    const b = table[indices[t + 1] * stride + FAN];
    const c = table[indices[t + 2] * stride + FAN];
    indices[n] = a;
    indices[n + 1] = b;
    indices[n + 2] = c;
    n += 3;
  }
  return { positions: gather(w, positions, kept), indices: trimmed(indices, n) };
}

/**
 * A module's memory only grows: once welding has rested a while after a large one, a fresh
 * instance takes the old one's place, so a scan's tables are not kept for the whole session.
 * Weldings in between reuse the grown memory, which is faster than touching fresh pages.
 */
function renewAtRest(module: WebAssembly.Module, old: WeldExports): void {
  if (renewal !== null) clearTimeout(renewal);
  renewal = setTimeout(() => {
    renewal = null;
    void instantiate(module).then(
      (fresh) => {
        if (instance === old && compiled === module) instance = fresh;
      },
      () => undefined,
    );
  }, REST_MS);
  // under Node a waiting renewal does not hold the process open
  if (typeof renewal === 'object' && 'unref' in renewal) renewal.unref();
}
