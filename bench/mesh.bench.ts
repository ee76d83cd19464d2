// Benchmark of the mesh processing on a scan-sized mesh: a torus of 1 M triangles as a triangle
// soup (3 M corners, each triangle with its own), in the order a mesher writes it, plus a few
// floating specks for repair to drop. Welding and repair are measured against a floor pass that
// only quantises and hashes each corner once, with the welding's own hash; reduction against
// meshoptimizer's simplifier alone. A soup in random triangle order shows the welding without the
// runs of neighbouring triangles that real files have. Before the timings, the typed-array bytes
// that welding and repair allocate are printed against the input's bytes: with the input itself,
// a bound on their peak memory.
// Run: npx vitest bench --run bench/mesh.bench.ts
import { MeshoptSimplifier } from 'meshoptimizer/simplifier';
import { bench, describe } from 'vitest';
import { cornerHash } from '../src/mesh/ops/cornerTable';
import { decimate, holeCount, repair, smooth, toStl, weld } from '../src/mesh/ops';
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

function reportMemory(name: string, mesh: Mesh, op: () => unknown): void {
  const input = mesh.positions.byteLength + mesh.indices.byteLength;
  const allocated = typedBytesAllocated(op);
  const mb = (bytes: number) => `${(bytes / 1e6).toFixed(1)} MB`;
  console.log(
    `${name}: input ${mb(input)}, typed arrays allocated ${mb(allocated)}; ` +
      `peak at most ${((input + allocated) / input).toFixed(2)}× the input`,
  );
}

const soup = torusSoup(1000, 500, 20);
const randomSoup = shuffled(soup);
const welded = weld(soup);
const tolerance = 1e-5;
const slow = { iterations: 5, time: 0 };

reportMemory('weld', soup, () => weld(soup, tolerance));
reportMemory('repair', soup, () => repair(soup));
reportMemory('weld, random order', randomSoup, () => weld(randomSoup, tolerance));

describe('1 M-triangle soup, 3 M corners', () => {
  bench('floor: quantise and hash each corner once', () => {
    floorPass(soup.positions, tolerance);
  });
  bench('weld', () => {
    weld(soup, tolerance);
  });
  bench('repair (weld, then drop small parts)', () => {
    repair(soup);
  });
  bench('weld, triangles in random order', () => {
    weld(randomSoup, tolerance);
  });
});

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
