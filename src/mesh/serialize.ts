// The mesh bodies of a design file: arrays as standard Base64 of their little-endian bytes. Reading
// checks every body (lengths that make whole values and triples, indices in range, finite
// coordinates) and refuses the whole list with the first fault.
import type { MeshBody } from '../model/types';
import type { MeshEntry } from './store';

const SLICE = 32768;

export function toBase64(bytes: Uint8Array): string {
  let text = '';
  for (let i = 0; i < bytes.length; i += SLICE) {
    text += String.fromCharCode(...bytes.subarray(i, i + SLICE));
  }
  return btoa(text);
}

export function fromBase64(text: string): Uint8Array | null {
  if (typeof text !== 'string' || !/^[A-Za-z0-9+/]*={0,2}$/.test(text) || text.length % 4 !== 0) return null;
  let raw: string;
  try {
    raw = atob(text);
  } catch {
    return null;
  }
  const bytes = new Uint8Array(raw.length);
  for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
  return bytes;
}

/** Little-endian bytes of a typed array (the platform's order is little-endian everywhere we run). */
const bytesOf = (a: Float32Array | Uint32Array): Uint8Array => new Uint8Array(a.buffer, a.byteOffset, a.byteLength);

export function serializeMeshes(meshes: readonly MeshEntry[]): MeshBody[] {
  return meshes.map((m) => {
    const body: MeshBody = {
      id: m.id,
      name: m.name,
      visible: m.visible,
      positions: toBase64(bytesOf(m.mesh.positions)),
      indices: toBase64(bytesOf(m.mesh.indices)),
    };
    if (m.mesh.colors) body.colors = toBase64(bytesOf(m.mesh.colors));
    return body;
  });
}

export type LoadResult = { ok: true; meshes: MeshEntry[] } | { ok: false; error: string };

function readBody(b: MeshBody, i: number): MeshEntry | string {
  const label = `mesh ${typeof b?.name === 'string' ? `"${b.name}"` : i + 1}`;
  if (!b || typeof b !== 'object' || typeof b.id !== 'string' || typeof b.name !== 'string') {
    return `${label} has no id or name`;
  }
  const pos = fromBase64(b.positions);
  const idx = fromBase64(b.indices);
  if (!pos || !idx) return `${label} has data that is not Base64`;
  if (pos.length % 12 !== 0) return `${label} has positions that are not whole points`;
  if (idx.length % 12 !== 0) return `${label} has indices that are not whole triangles`;
  const positions = new Float32Array(pos.buffer, 0, pos.length / 4);
  const indices = new Uint32Array(idx.buffer, 0, idx.length / 4);
  for (const v of positions) if (!Number.isFinite(v)) return `${label} has a coordinate that is not a number`;
  const nv = positions.length / 3;
  for (const v of indices) if (v >= nv) return `${label} has a triangle corner ${v} beyond its ${nv} vertices`;
  const entry: MeshEntry = { id: b.id, name: b.name, visible: b.visible !== false, mesh: { positions, indices } };
  if (b.colors !== undefined) {
    const col = fromBase64(b.colors);
    if (!col || col.length !== pos.length) return `${label} has colours that do not match its vertices`;
    entry.mesh.colors = new Float32Array(col.buffer, 0, col.length / 4);
  }
  return entry;
}

/** The mesh entries of a design file's `meshes` list (absent: none), or why they cannot be read. */
export function loadMeshes(list: readonly MeshBody[] | undefined | null): LoadResult {
  if (list === undefined || list === null) return { ok: true, meshes: [] };
  if (!Array.isArray(list)) return { ok: false, error: 'Open failed: the meshes are not a list' };
  const meshes: MeshEntry[] = [];
  for (let i = 0; i < list.length; i++) {
    const r = readBody(list[i], i);
    if (typeof r === 'string') return { ok: false, error: `Open failed: ${r}` };
    meshes.push(r);
  }
  return { ok: true, meshes };
}
