// The soup welding in WebAssembly (src/mesh/wasm/weld.c, built into build/wasm/weld.wasm): its
// loading at start-up and its use. The soup is streamed into the module a chunk of triangles at a
// time, so its memory holds the welded triangles and the table of points but never a copy of the
// whole input. Until the module is loaded, where it cannot be, and for any mesh it refuses (indices
// not in increasing order, a far or non-finite point), the welding in TypeScript answers, with the
// same result to the vertex order.
import type { Mesh } from '../types';

interface WeldExports {
  memory: WebAssembly.Memory;
  weld_indices(): number;
  weld_positions(): number;
  weld_chunk(): number;
  weld_chunk_vertices(): number;
  weld_begin(vertices: number, triangles: number, inverse: number, parts: number): number;
  weld_feed(triangles: number, base: number): number;
  weld_corners(): number;
  weld_settle(x: number, y: number, z: number, v: number): void;
  weld_finish(): number;
  weld_result_indices(): number;
  weld_result_triangles(): number;
  weld_result_vertices(): number;
  weld_result_sources(): number;
  weld_result_stride(): number;
}

/** The module's answers: OK, and a refusal that leaves the mesh to the TypeScript welding. */
const OK = 0;

/** Past this many bytes of memory after a welding, a fresh instance takes the module's place. */
const KEPT_MEMORY = 16 << 20;

let compiled: WebAssembly.Module | null = null;
let instance: WeldExports | null = null;
let loading: Promise<boolean> | null = null;
let answers = 0;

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
  const made = await WebAssembly.instantiate(module, {});
  return made.exports as unknown as WeldExports;
}

/**
 * Loads the module (once; later calls share the first): true when the welding runs in it from now
 * on, false when it could not be loaded, which leaves the TypeScript welding in its place.
 */
export function loadWeldWasm(): Promise<boolean> {
  loading ??= (async () => {
    try {
      compiled = await WebAssembly.compile(await moduleBytes());
      instance = await instantiate(compiled);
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
  compiled = null;
  instance = null;
  loading = null;
}

/** Whether the welding runs in WebAssembly. */
export function weldWasmLoaded(): boolean {
  return instance !== null;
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
 * Streams the soup's triangles through the module; false when it refused them or ran out of
 * memory. Each chunk is cut where its vertex range fits the module's position scratch.
 */
function feed(w: WeldExports, positions: Float32Array, indices: Uint32Array, nv: number): boolean {
  const nt = Math.floor(indices.length / 3);
  const chunk = w.weld_chunk();
  const room = w.weld_chunk_vertices();
  for (let t = 0; t < nt;) {
    let count = Math.min(chunk, nt - t);
    const base = indices[t * 3];
    let top = indices[(t + count) * 3 - 1];
    // indices out of order: the module would refuse them
    if (top < base) return false;
    while (Math.min(top, nv - 1) - base >= room && count > 1) {
      count >>= 1;
      top = indices[(t + count) * 3 - 1];
    }
    const end = Math.min(top + 1, nv);
    if (end - base > room) return false;
    // the memory may have grown in the last call: views are taken afresh
    const heap = w.memory.buffer;
    new Uint32Array(heap, w.weld_indices(), count * 3).set(indices.subarray(t * 3, (t + count) * 3));
    if (end > base)
      new Float32Array(heap, w.weld_positions(), (end - base) * 3).set(positions.subarray(base * 3, end * 3));
    if (w.weld_feed(count, base) !== OK) return false;
    t += count;
  }
  return true;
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
 * under 0.2 % of the triangles dropped too. Null when the module is not loaded or refuses the mesh.
 */
export function weldInWasm(mesh: Mesh, inverse: number, parts: boolean): Mesh | null {
  const w = instance;
  if (!w) return null;
  const { positions, indices } = mesh;
  const nv = Math.floor(positions.length / 3);
  const nt = Math.floor(indices.length / 3);
  let answer: Mesh | null = null;
  if (w.weld_begin(nv, nt, inverse, parts ? 1 : 0) === OK && feed(w, positions, indices, nv)) {
    if (w.weld_corners() < nv) settleUnused(w, positions, indices, inverse);
    if (w.weld_finish() === OK) {
      answer = result(w, positions);
      answers++;
    }
  }
  if (w.memory.buffer.byteLength > KEPT_MEMORY && compiled) renew(compiled, w);
  return answer;
}

/** The module's answer copied out: the triangles, and each new vertex at its source's position. */
function result(w: WeldExports, positions: Float32Array): Mesh {
  const heap = w.memory.buffer;
  const indices = new Uint32Array(heap, w.weld_result_indices(), w.weld_result_triangles() * 3).slice();
  const vertices = w.weld_result_vertices();
  const stride = w.weld_result_stride();
  const source = new Int32Array(heap, w.weld_result_sources(), vertices * stride);
  const out = new Float32Array(vertices * 3);
  for (let v = 0; v < vertices; v++) {
    const from = source[v * stride] * 3;
    out[v * 3] = positions[from];
    out[v * 3 + 1] = positions[from + 1];
    out[v * 3 + 2] = positions[from + 2];
  }
  return { positions: out, indices };
}

/**
 * A module's memory only grows: after a large welding a fresh instance takes the old one's place
 * (which answers until then), so a scan's tables are not kept for the whole session.
 */
function renew(module: WebAssembly.Module, old: WeldExports): void {
  void instantiate(module).then(
    (fresh) => {
      if (instance === old && compiled === module) instance = fresh;
    },
    () => undefined,
  );
}
