// Reading mesh files with three.js's own loaders: STL (binary or text), PLY and OBJ become one
// repaired mesh; glTF and GLB keep every visible mesh node in world coordinates with the colour
// of its material. A glTF that names outside files is refused: nothing is fetched. Each loader is
// loaded with the first file of its format, so that the page does not load them all at start.
import * as THREE from 'three';
import { repair } from './ops';
import type { Mesh } from './types';

export const MESH_EXTENSIONS = ['stl', 'obj', 'ply', 'glb', 'gltf'] as const;

export function extensionOf(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
}

function fromGeometry(g: THREE.BufferGeometry): Mesh {
  const pos = g.getAttribute('position');
  if (!pos || pos.count === 0) throw new Error('the file holds no triangles');
  const positions = new Float32Array(pos.count * 3);
  for (let i = 0; i < pos.count; i++) {
    positions[i * 3] = pos.getX(i);
    positions[i * 3 + 1] = pos.getY(i);
    positions[i * 3 + 2] = pos.getZ(i);
  }
  for (const v of positions)
    if (!Number.isFinite(v)) throw new Error('the file holds coordinates that are not numbers');
  const index = g.getIndex();
  const count = index ? index.count - (index.count % 3) : pos.count - (pos.count % 3);
  const indices = new Uint32Array(count);
  for (let i = 0; i < count; i++) {
    const v = index ? index.getX(i) : i;
    if (!(v >= 0 && v < pos.count)) throw new Error('the file holds a triangle corner out of range');
    indices[i] = v;
  }
  if (!count) throw new Error('the file holds no triangles');
  return repair({ positions, indices });
}

async function readObj(bytes: ArrayBuffer): Promise<Mesh> {
  const [{ OBJLoader }, { mergeGeometries }] = await Promise.all([
    import('three/examples/jsm/loaders/OBJLoader.js'),
    import('three/examples/jsm/utils/BufferGeometryUtils.js'),
  ]);
  const text = new TextDecoder('utf-8').decode(bytes);
  const group = new OBJLoader().parse(text);
  const parts: THREE.BufferGeometry[] = [];
  group.updateMatrixWorld(true);
  group.traverse((o) => {
    const m = o as THREE.Mesh;
    if (!m.isMesh) return;
    const g = (m.geometry.index ? m.geometry.toNonIndexed() : m.geometry.clone()).applyMatrix4(m.matrixWorld);
    const only = new THREE.BufferGeometry();
    only.setAttribute('position', g.getAttribute('position'));
    parts.push(only);
  });
  if (!parts.length) throw new Error('the file holds no triangles');
  const merged = parts.length === 1 ? parts[0] : mergeGeometries(parts);
  if (!merged) throw new Error('the meshes of the file do not merge');
  return fromGeometry(merged);
}

/** The JSON part of a glTF or GLB file, for the check of outside references. */
function gltfJson(bytes: ArrayBuffer, binary: boolean): { buffers?: { uri?: string }[]; images?: { uri?: string }[] } {
  let text: string;
  if (binary) {
    const view = new DataView(bytes);
    if (bytes.byteLength < 20 || view.getUint32(0, true) !== 0x46546c67) throw new Error('not a GLB file');
    const length = view.getUint32(12, true);
    if (20 + length > bytes.byteLength) throw new Error('the GLB file is cut short');
    text = new TextDecoder().decode(new Uint8Array(bytes, 20, length));
  } else text = new TextDecoder().decode(bytes);
  const json = JSON.parse(text) as unknown;
  if (!json || typeof json !== 'object') throw new Error('not a glTF file');
  return json as { buffers?: { uri?: string }[]; images?: { uri?: string }[] };
}

function refusesOutside(json: ReturnType<typeof gltfJson>): void {
  for (const r of [...(json.buffers ?? []), ...(json.images ?? [])]) {
    if (typeof r?.uri === 'string' && !r.uri.startsWith('data:')) {
      throw new Error(`the glTF file refers to an outside file (${r.uri.slice(0, 80)}); use a GLB or embedded glTF`);
    }
  }
}

function materialColor(mat: THREE.Material | undefined): [number, number, number] {
  const m = mat as (THREE.Material & { color?: THREE.Color; map?: unknown }) | undefined;
  if (!m?.color) return [0.3, 0.3, 0.3];
  if (m.transparent && m.opacity < 0.6) return [0.012, 0.014, 0.018];
  const c = m.color;
  if (m.map && c.r > 0.95 && c.g > 0.95 && c.b > 0.95) return [0.25, 0.25, 0.26];
  return [Math.max(c.r, 0.008), Math.max(c.g, 0.008), Math.max(c.b, 0.009)];
}

async function readGltf(bytes: ArrayBuffer, binary: boolean): Promise<Mesh> {
  refusesOutside(gltfJson(bytes, binary));
  const { GLTFLoader } = await import('three/examples/jsm/loaders/GLTFLoader.js');
  const gltf = await new GLTFLoader().parseAsync(bytes, '');
  const scene = gltf.scene;
  scene.updateMatrixWorld(true);
  const pos: number[] = [];
  const col: number[] = [];
  const idx: number[] = [];
  const p = new THREE.Vector3();
  scene.traverseVisible((o) => {
    const m = o as THREE.Mesh;
    if (!m.isMesh) return;
    const g = m.geometry;
    const at = g.getAttribute('position');
    if (!at) return;
    const base = pos.length / 3;
    for (let i = 0; i < at.count; i++) {
      p.fromBufferAttribute(at, i).applyMatrix4(m.matrixWorld);
      pos.push(p.x, p.y, p.z);
      col.push(0.3, 0.3, 0.3);
    }
    const mirrored = m.matrixWorld.determinant() < 0;
    const index = g.getIndex();
    const corner = (k: number) => (index ? index.getX(k) : k);
    const total = index ? index.count : at.count;
    const groups = g.groups.length ? g.groups : [{ start: 0, count: total, materialIndex: 0 }];
    const mats = Array.isArray(m.material) ? m.material : [m.material];
    for (const gr of groups) {
      const color = materialColor(mats[gr.materialIndex ?? 0]);
      const end = Math.min(gr.start + gr.count, total);
      for (let k = gr.start; k + 2 < end; k += 3) {
        const tri = [corner(k), corner(k + 1), corner(k + 2)];
        if (tri.some((v) => !(v >= 0 && v < at.count))) continue;
        if (mirrored) idx.push(base + tri[0], base + tri[2], base + tri[1]);
        else idx.push(base + tri[0], base + tri[1], base + tri[2]);
        for (const v of tri) for (let k = 0; k < 3; k++) col[(base + v) * 3 + k] = color[k];
      }
    }
  });
  if (!idx.length) throw new Error('no meshes in the glTF file');
  return { positions: Float32Array.from(pos), indices: Uint32Array.from(idx), colors: Float32Array.from(col) };
}

/** Reads a mesh file by its extension; throws with the reason when it cannot. */
export async function readMeshFile(name: string, bytes: ArrayBuffer): Promise<Mesh> {
  const ext = extensionOf(name);
  switch (ext) {
    case 'stl': {
      const { STLLoader } = await import('three/examples/jsm/loaders/STLLoader.js');
      return fromGeometry(new STLLoader().parse(bytes));
    }
    case 'ply': {
      const { PLYLoader } = await import('three/examples/jsm/loaders/PLYLoader.js');
      return fromGeometry(new PLYLoader().parse(bytes));
    }
    case 'obj':
      return readObj(bytes);
    case 'glb':
      return readGltf(bytes, true);
    case 'gltf':
      return readGltf(bytes, false);
    default:
      throw new Error(`unsupported format .${ext}`);
  }
}
