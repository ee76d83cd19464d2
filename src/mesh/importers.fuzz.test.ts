// A bounded, seeded fuzz run of the mesh file readers: random bytes and mutations of small valid
// files (binary and text STL, OBJ, text and binary PLY, glTF and GLB) go into each reader. Every
// input must end as a well-formed mesh (whole triangles, corners in range, finite coordinates,
// colours per vertex) or as a rejection with an Error and its reason, which the import shows as
// "Import failed: …". PLOVEX_FUZZ_COUNT and PLOVEX_FUZZ_SEED change the run.
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { importBytes } from './actions';
import { readMeshFile } from './importers';
import { toStl } from './ops';
import { useMesh } from './store';
import { cubeSoup } from './testing/meshes';
import type { Mesh } from './types';
import { useStore } from '../model/store';

// three.js's file loader reports progress of the glTF's embedded data with the page's
// ProgressEvent, which Node lacks
const g = globalThis as { ProgressEvent?: unknown };
g.ProgressEvent ??= class extends Event {};

const COUNT = Number(process.env.PLOVEX_FUZZ_COUNT ?? 100);
const SEED = Number(process.env.PLOVEX_FUZZ_SEED ?? 20261213);

/** mulberry32: small, fast and the same on every run for a seed. */
function random(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const text = (s: string): Uint8Array => new TextEncoder().encode(s);
const cube = cubeSoup();
const corner = (i: number): string => Array.from(cube.positions.subarray(i * 3, i * 3 + 3)).join(' ');

function asciiStl(): Uint8Array {
  const lines = ['solid cube'];
  for (let t = 0; t < 12; t++) {
    lines.push('facet normal 0 0 0', 'outer loop');
    for (let k = 0; k < 3; k++) lines.push(`vertex ${corner(t * 3 + k)}`);
    lines.push('endloop', 'endfacet');
  }
  return text([...lines, 'endsolid cube'].join('\n'));
}

function obj(): Uint8Array {
  const lines = ['o cube'];
  for (let v = 0; v < 36; v++) lines.push(`v ${corner(v)}`);
  for (let t = 0; t < 12; t++) lines.push(`f ${t * 3 + 1} ${t * 3 + 2} ${t * 3 + 3}`);
  return text(lines.join('\n'));
}

function plyHeader(format: string): string {
  return [
    'ply',
    `format ${format} 1.0`,
    'element vertex 36',
    'property float x',
    'property float y',
    'property float z',
    'element face 12',
    'property list uchar int vertex_indices',
    'end_header',
    '',
  ].join('\n');
}

function asciiPly(): Uint8Array {
  const lines: string[] = [];
  for (let v = 0; v < 36; v++) lines.push(corner(v));
  for (let t = 0; t < 12; t++) lines.push(`3 ${t * 3} ${t * 3 + 1} ${t * 3 + 2}`);
  return text(plyHeader('ascii') + lines.join('\n') + '\n');
}

function binaryPly(): Uint8Array {
  const head = text(plyHeader('binary_little_endian'));
  const body = new DataView(new ArrayBuffer(36 * 12 + 12 * 13));
  cube.positions.forEach((x, i) => body.setFloat32(i * 4, x, true));
  for (let t = 0; t < 12; t++) {
    const at = 36 * 12 + t * 13;
    body.setUint8(at, 3);
    for (let k = 0; k < 3; k++) body.setInt32(at + 1 + k * 4, t * 3 + k, true);
  }
  const out = new Uint8Array(head.length + body.byteLength);
  out.set(head);
  out.set(new Uint8Array(body.buffer), head.length);
  return out;
}

function gltfJson(uri?: string): object {
  return {
    asset: { version: '2.0' },
    scene: 0,
    scenes: [{ nodes: [0] }],
    nodes: [{ mesh: 0, translation: [1, 2, 3] }],
    meshes: [{ primitives: [{ attributes: { POSITION: 0 }, material: 0 }] }],
    materials: [{ pbrMetallicRoughness: { baseColorFactor: [0.5, 0.2, 0.1, 1] } }],
    accessors: [{ bufferView: 0, componentType: 5126, count: 36, type: 'VEC3', min: [0, 0, 0], max: [10, 10, 10] }],
    bufferViews: [{ buffer: 0, byteLength: 432 }],
    buffers: [uri ? { byteLength: 432, uri } : { byteLength: 432 }],
  };
}

function gltf(): Uint8Array {
  const data = Buffer.from(cube.positions.buffer).toString('base64');
  return text(JSON.stringify(gltfJson(`data:application/octet-stream;base64,${data}`)));
}

function glb(): Uint8Array {
  let json = text(JSON.stringify(gltfJson()));
  json = Uint8Array.from([...json, ...Array.from({ length: (4 - (json.length % 4)) % 4 }, () => 0x20)]);
  const bin = new Uint8Array(cube.positions.buffer);
  const out = new DataView(new ArrayBuffer(12 + 8 + json.length + 8 + bin.length));
  out.setUint32(0, 0x46546c67, true);
  out.setUint32(4, 2, true);
  out.setUint32(8, out.byteLength, true);
  out.setUint32(12, json.length, true);
  out.setUint32(16, 0x4e4f534a, true);
  new Uint8Array(out.buffer).set(json, 20);
  out.setUint32(20 + json.length, bin.length, true);
  out.setUint32(24 + json.length, 0x004e4942, true);
  new Uint8Array(out.buffer).set(bin, 28 + json.length);
  return new Uint8Array(out.buffer);
}

const SEEDS: [string, Uint8Array][] = [
  ['stl', toStl(cube)],
  ['stl', asciiStl()],
  ['obj', obj()],
  ['ply', asciiPly()],
  ['ply', binaryPly()],
  ['gltf', gltf()],
  ['glb', glb()],
];

/** Bytes that make parsers take other roads: ends of text, signs, digits, large counts. */
const TOKENS = ['0', '-', '9', 'e', '.', ' ', '\n', '4294967295', '99999999', '-1', 'nan', 'inf', '"', '{', ']', '\0'];

function mutate(seed: Uint8Array, next: () => number): Uint8Array {
  let bytes = Array.from(seed);
  const at = () => Math.floor(next() * (bytes.length + 1));
  const rounds = 1 + Math.floor(next() * 4);
  for (let r = 0; r < rounds; r++) {
    const kind = Math.floor(next() * 6);
    const i = at();
    if (kind === 0) bytes[i] = Math.floor(next() * 256);
    else if (kind === 1) bytes[i] ^= 1 << Math.floor(next() * 8);
    else if (kind === 2) bytes.splice(i, Math.floor(next() * 16));
    else if (kind === 3) bytes.splice(i, 0, ...text(TOKENS[Math.floor(next() * TOKENS.length)]));
    else if (kind === 4) bytes = bytes.slice(0, i);
    else bytes.splice(i, 0, ...bytes.slice(at(), at()).slice(0, 256));
  }
  return Uint8Array.from(bytes.filter((b) => b !== undefined));
}

/** What is wrong with a mesh a reader answered; null when it is well formed. */
function fault(m: Mesh): string | null {
  const nv = m.positions.length / 3;
  if (!Number.isInteger(nv)) return 'positions are not whole points';
  if (m.indices.length % 3 !== 0) return 'indices are not whole triangles';
  for (const v of m.positions) if (!Number.isFinite(v)) return `coordinate ${v}`;
  for (const i of m.indices) if (i >= nv) return `corner ${i} beyond ${nv} vertices`;
  if (m.colors && m.colors.length !== m.positions.length) return 'colours do not match the vertices';
  return null;
}

/** Reads bytes as a file of that kind: "mesh", "error: …" or what went wrong. */
async function outcome(ext: string, bytes: Uint8Array): Promise<string> {
  const buffer = bytes.slice().buffer as ArrayBuffer;
  try {
    const m = await readMeshFile(`fuzz.${ext}`, buffer);
    const wrong = fault(m);
    return wrong ? `bad mesh: ${wrong}` : 'mesh';
  } catch (e) {
    if (!(e instanceof Error)) return `threw a ${typeof e}`;
    return e.message ? 'error' : 'error without a reason';
  }
}

// the run is bounded by its count; the suite's outer time limit catches a reader that hangs
describe('mesh file readers under a fuzz run', () => {
  // three.js's loaders log every line they skip; a fuzz run would fill the test log with them
  beforeAll(() => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'log').mockImplementation(() => {});
  });
  afterAll(() => vi.restoreAllMocks());

  it.each(SEEDS.map(([ext, bytes], i) => [`${ext} #${i}`, ext, bytes] as const))(
    'reads the unmutated %s seed as a mesh',
    async (_, ext, bytes) => {
      expect(await outcome(ext, bytes)).toBe('mesh');
    },
  );

  it.each(SEEDS.map(([ext, bytes], i) => [`${ext} #${i}`, ext, bytes, i] as const))(
    `answers ${COUNT} mutations of the %s seed with a mesh or an error`,
    async (_, ext, bytes, i) => {
      const next = random(SEED + i);
      const odd: string[] = [];
      for (let n = 0; n < COUNT; n++) {
        const input = mutate(bytes, next);
        const got = await outcome(ext, input);
        if (got !== 'mesh' && got !== 'error') odd.push(`${got} (input ${n})`);
      }
      expect(odd).toEqual([]);
    },
  );

  it(`answers ${COUNT} random inputs per format with a mesh or an error`, async () => {
    const next = random(SEED - 1);
    const odd: string[] = [];
    for (const ext of ['stl', 'obj', 'ply', 'glb', 'gltf']) {
      for (let n = 0; n < COUNT; n++) {
        const input = Uint8Array.from({ length: Math.floor(next() * 2048) }, () => Math.floor(next() * 256));
        const got = await outcome(ext, input);
        if (got !== 'mesh' && got !== 'error') odd.push(`${ext}: ${got} (input ${n})`);
      }
    }
    expect(odd).toEqual([]);
  });

  it('shows what the import made of mutated files, added or "Import failed: …"', async () => {
    const next = random(SEED + 100);
    for (const [ext, bytes] of SEEDS) {
      for (let n = 0; n < 4; n++) {
        const input = mutate(bytes, next);
        useMesh.setState({ meshes: [] });
        await importBytes(`fuzz.${ext}`, async () => input.slice().buffer as ArrayBuffer);
        const shown = useStore.getState().message?.text ?? '';
        const added = useMesh.getState().meshes.length;
        expect(shown).toMatch(added ? /^fuzz\.\w+: [\d,]+ triangles, [\d,]+ hole\(s\)$/ : /^Import failed: ./);
      }
    }
  });
});
