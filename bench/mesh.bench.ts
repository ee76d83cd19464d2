// Benchmark of the mesh processing on a scan-sized mesh: a torus of 1 M triangles as a triangle
// soup (3 M corners, each triangle with its own), in the order a mesher writes it, plus a few
// floating specks for repair to drop. Welding and repair, in WebAssembly (as the workbench runs
// them once the module is loaded) and in TypeScript (its fallback), are measured against the floor
// program: a plain hash weld in C++ over the same soup (native/bench/weld_floor.cpp, built at
// build/bin/weld_floor), run between this file's rounds, best of each printed with the ratio and
// the goal: each first in fresh memory (a new module instance, a new process), then again in the
// memory the first grew, since touching fresh pages costs as much as the welding on some machines.
// Also against a floor pass in TypeScript that only quantises and hashes each corner
// once; reduction against meshoptimizer's simplifier alone. A soup in random triangle order shows
// the welding without the runs of neighbouring triangles that real files have. Before the
// timings, the bytes that welding and repair allocate (typed arrays, and the WebAssembly module's
// memory) are printed against the input's bytes: with the input itself, a bound on their peak.
// Run: npx vitest bench --run bench/mesh.bench.ts
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { availableParallelism, loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { MeshoptSimplifier } from 'meshoptimizer/simplifier';
import { bench, describe } from 'vitest';
import { cornerHash } from '../src/mesh/ops/cornerTable';
import { decimate, holeCount, repair, smooth, toStl, weld } from '../src/mesh/ops';
import { dropWeldWasm, loadWeldWasm, weldWasmAnswers, weldWasmMemoryBytes } from '../src/mesh/ops/wasmWeld';
import type { Mesh } from '../src/mesh/types';

/** A torus of nu × nv quads, each triangle with its own three corners, and `specks` lone triangles. */
function torusSoup(nu: number, nv: number, specks: number): Mesh {
  const R = 50;
  const r = 20;
  const point = (i: number, j: number, out: Float32Array, at: number) => {
    const a = (2 * Math.PI * (i % nu)) / nu;
    const s = (2 * Math.PI * (j % nv)) / nv;
    out[at] = (R + r * Math.cos(s)) * Math.cos(a);
    out[at + 1] = r * Math.sin(s);
    out[at + 2] = -(R + r * Math.cos(s)) * Math.sin(a);
  };
  const triangles = nu * nv * 2 + specks;
  const positions = new Float32Array(triangles * 9);
  let at = 0;
  for (let i = 0; i < nu; i++) {
    for (let j = 0; j < nv; j++) {
      for (const [di, dj] of [
        [0, 0],
        [1, 1],
        [1, 0],
        [0, 0],
        [0, 1],
        [1, 1],
      ]) {
        point(i + di, j + dj, positions, at);
        at += 3;
      }
    }
  }
  for (let k = 0; k < specks; k++) {
    positions.set([k, 100, 0, k + 0.5, 100, 0, k, 100, -0.5], at);
    at += 9;
  }
  const indices = new Uint32Array(triangles * 3);
  for (let i = 0; i < indices.length; i++) indices[i] = i;
  return { positions, indices };
}

/** The same soup with its triangles in random order (fixed seed). */
function shuffled(mesh: Mesh): Mesh {
  const n = mesh.indices.length / 3;
  const order = Uint32Array.from({ length: n }, (_, i) => i);
  let seed = 12345;
  for (let i = n - 1; i > 0; i--) {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    const j = seed % (i + 1);
    [order[i], order[j]] = [order[j], order[i]];
  }
  const positions = new Float32Array(mesh.positions.length);
  for (let t = 0; t < n; t++) positions.set(mesh.positions.subarray(order[t] * 9, order[t] * 9 + 9), t * 9);
  return { positions, indices: mesh.indices };
}

// the hash held in a local: the test runner reaches an imported function through a getter on
// every call, which in this loop would cost as much as the hashing itself
const hash = cornerHash;

/** One pass that quantises every corner as the welding does and hashes it; nothing is stored. */
function floorPass(positions: Float32Array, tolerance: number): number {
  const inverse = 1 / tolerance;
  let sum = 0;
  for (let v = 0; v + 2 < positions.length; v += 3) {
    const x = Math.round(positions[v] * inverse);
    const y = Math.round(positions[v + 1] * inverse);
    const z = Math.round(positions[v + 2] * inverse);
    sum = (sum + hash(x, y, z)) | 0;
  }
  return sum;
}

const typedArrays = ['Int32Array', 'Uint32Array', 'Float32Array', 'Float64Array', 'Uint8Array'] as const;

/**
 * The bytes of the typed arrays that `op` allocates, views on existing buffers not counted: with
 * the input's bytes, a bound on the peak memory of an operation over typed arrays (freed arrays
 * are counted too).
 */
function typedBytesAllocated(op: () => unknown): number {
  const global = globalThis as unknown as Record<string, new (...args: unknown[]) => { byteLength: number }>;
  const saved = typedArrays.map((name) => global[name]);
  let total = 0;
  typedArrays.forEach((name, i) => {
    global[name] = class extends saved[i] {
      constructor(...args: unknown[]) {
        super(...args);
        if (!(args[0] instanceof ArrayBuffer)) total += this.byteLength;
      }
    };
  });
  try {
    op();
  } finally {
    typedArrays.forEach((name, i) => (global[name] = saved[i]));
  }
  return total;
}

const mb = (bytes: number) => `${(bytes / 1e6).toFixed(1)} MB`;

/** Which welding runs: the WebAssembly module loaded afresh (its memory as the workbench starts), or none. */
async function selectWelding(on: boolean): Promise<void> {
  dropWeldWasm();
  if (on && !(await loadWeldWasm())) throw new Error('build/wasm/weld.wasm did not load: run make build');
}

async function reportMemory(name: string, mesh: Mesh, op: () => unknown, wasm: boolean): Promise<void> {
  await selectWelding(wasm);
  const before = weldWasmMemoryBytes();
  const answers = weldWasmAnswers();
  const input = mesh.positions.byteLength + mesh.indices.byteLength;
  const allocated = typedBytesAllocated(op);
  // a module's memory only grows: what it holds after the call is its peak during it
  const grown = weldWasmMemoryBytes() - before;
  if (weldWasmAnswers() !== answers + (wasm ? 1 : 0)) throw new Error(`${name}: not welded where measured`);
  const module = wasm ? `, WebAssembly memory grown by ${mb(grown)} (${mb(before + grown)} in all)` : '';
  console.log(
    `${name}: input ${mb(input)}, typed arrays allocated ${mb(allocated)}${module}; ` +
      `peak at most ${((input + allocated + before + grown) / input).toFixed(2)}× the input (goal ≤ 2×)`,
  );
}

/** The soup as the floor program reads it: vertex and triangle counts, positions, indices. */
function writeSoup(mesh: Mesh, path: string): void {
  const counts = Uint32Array.of(mesh.positions.length / 3, mesh.indices.length / 3);
  const bytes = (a: ArrayBufferView) => new Uint8Array(a.buffer, a.byteOffset, a.byteLength);
  writeFileSync(path, Buffer.concat([bytes(counts), bytes(mesh.positions), bytes(mesh.indices)]));
}

/** Wall-clock and CPU milliseconds of one run. */
interface Took {
  wall: number;
  cpu: number;
}

/**
 * Welds by the floor program in its own process, as the times it reports for each weld alone: the
 * first in memory fresh from the system, the next in memory its allocator gives again.
 */
function floorRounds(program: string, soupFile: string, tolerance: number, rounds: number): Took[] {
  const run = spawnSync(program, [soupFile, String(tolerance), String(rounds)], { encoding: 'utf8' });
  const lines = [...run.stdout.matchAll(/^weld_floor (\S+) (\S+) /gm)];
  if (run.status !== 0 || lines.length !== rounds) throw new Error(`weld_floor failed: ${run.stderr}`);
  return lines.map((line) => ({ wall: Number(line[1]), cpu: Number(line[2]) }));
}

/** The times of one call; CPU time is the process's, which the collector's threads add to. */
function timed(op: () => unknown): Took {
  const start = performance.now();
  const cpuStart = process.cpuUsage();
  op();
  const cpu = process.cpuUsage(cpuStart);
  return { wall: performance.now() - start, cpu: (cpu.user + cpu.system) / 1000 };
}

/**
 * Welding and repair beside the floor program, round after round in turn, best of `rounds` each,
 * with the load beside them: each first in fresh memory (a new module instance, a new process),
 * then again in the memory the first grew (as a batch of imports runs).
 */
async function compareWithFloor(mesh: Mesh, tolerance: number, rounds: number): Promise<void> {
  const program = 'build/bin/weld_floor';
  if (!existsSync(program)) {
    console.log(`${program} not built (make build): the floor comparison is left out`);
    return;
  }
  const folder = mkdtempSync(join(tmpdir(), 'plovex-weld-floor-'));
  const soupFile = join(folder, 'soup.bin');
  writeSoup(mesh, soupFile);
  const best: Record<string, Took> = {};
  const keep = (name: string, took: Took) => {
    const was = best[name] ?? { wall: Infinity, cpu: Infinity };
    best[name] = { wall: Math.min(was.wall, took.wall), cpu: Math.min(was.cpu, took.cpu) };
  };
  const loadBefore = loadavg()[0];
  try {
    for (let r = 0; r < rounds; r++) {
      const [fresh, again] = floorRounds(program, soupFile, tolerance, 2);
      keep('floor fresh', fresh);
      keep('floor again', again);
      const answers = weldWasmAnswers();
      for (const [name, op] of [
        ['weld', () => weld(mesh, tolerance)],
        ['repair', () => repair(mesh)],
      ] as const) {
        await selectWelding(true);
        keep(`${name} fresh`, timed(op));
        keep(`${name} again`, timed(op));
      }
      if (weldWasmAnswers() !== answers + 4) throw new Error('not welded where measured');
      await selectWelding(false);
      keep(
        'weld ts',
        timed(() => weld(mesh, tolerance)),
      );
      keep(
        'repair ts',
        timed(() => repair(mesh)),
      );
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  const load = `load ${loadBefore.toFixed(1)}–${loadavg()[0].toFixed(1)} on ${availableParallelism()} cores`;
  const ms = (t: Took) => `${t.wall.toFixed(1)} ms (CPU ${t.cpu.toFixed(1)} ms)`;
  const floorFresh = best['floor fresh'];
  const floorAgain = best['floor again'];
  console.log(`floor program (C++ hash weld, native), best of ${rounds} each, ${load}:`);
  console.log(`  first weld in a new process ${ms(floorFresh)}, the next ${ms(floorAgain)}`);
  const line = (name: string, took: Took, floor: Took, goal: boolean) => {
    const wall = took.wall / floor.wall;
    const cpu = took.cpu / floor.cpu;
    const verdict = goal ? ` (goal ≤ 1.3×: ${Math.max(wall, cpu) <= 1.3 ? 'met' : 'not met'})` : '';
    console.log(`  ${name}: ${ms(took)} = ${wall.toFixed(2)}× the floor's (CPU ${cpu.toFixed(2)}×)${verdict}`);
  };
  for (const name of ['weld', 'repair']) {
    line(`${name} in WebAssembly, first in a fresh instance`, best[`${name} fresh`], floorFresh, true);
    line(`${name} in WebAssembly, again`, best[`${name} again`], floorAgain, true);
    line(`${name} in TypeScript (the fallback)`, best[`${name} ts`], floorAgain, false);
  }
}

const soup = torusSoup(1000, 500, 20);
const randomSoup = shuffled(soup);
const welded = weld(soup);
const tolerance = 1e-5;
const slow = { iterations: 5, time: 0 };

for (const wasm of [true, false]) {
  const where = wasm ? 'in WebAssembly' : 'in TypeScript';
  await reportMemory(`weld ${where}`, soup, () => weld(soup, tolerance), wasm);
  await reportMemory(`repair ${where}`, soup, () => repair(soup), wasm);
  await reportMemory(`weld ${where}, random order`, randomSoup, () => weld(randomSoup, tolerance), wasm);
}
await compareWithFloor(soup, tolerance, 7);

for (const wasm of [true, false]) {
  describe(`1 M-triangle soup, 3 M corners, welded ${wasm ? 'in WebAssembly' : 'in TypeScript'}`, () => {
    const setup = () => selectWelding(wasm);
    bench('floor: quantise and hash each corner once', () => {
      floorPass(soup.positions, tolerance);
    });
    bench('weld', () => void weld(soup, tolerance), { setup });
    bench('repair (weld, then drop small parts)', () => void repair(soup), { setup });
    bench('weld, triangles in random order', () => void weld(randomSoup, tolerance), { setup });
  });
}

describe('1 M-triangle welded torus', () => {
  bench('hole count', () => {
    holeCount(welded);
  });
  bench('binary STL', () => {
    toStl(welded);
  });
  bench('smooth, 1 pass', () => {
    smooth(welded, 1);
  });
  bench(
    'reduce to 50 %',
    async () => {
      await decimate(welded, 0.5);
    },
    slow,
  );
  bench(
    "meshoptimizer's simplify alone, 50 %",
    async () => {
      await MeshoptSimplifier.ready;
      const target = Math.floor((welded.indices.length * 0.5) / 3) * 3;
      MeshoptSimplifier.simplify(welded.indices, welded.positions, 3, target, 0.05, ['LockBorder']);
    },
    slow,
  );
});
