// The reader of the service's binary rebuild reply: the report as JSON, then one mesh blob per
// body. Every integer is a little-endian u32 and every field 4-byte aligned, so arrays are viewed
// straight out of the reply and then copied, so that no array keeps the large reply alive.
import type { BodyInfo, BodyMesh, FaceInfo, FeatureStatus, FlatPattern, RebuildResult } from '../model/report';

/** The first word of every mesh blob: the bytes "PXM1". */
const MESH_MAGIC = 0x314d5850;
const FACE_TYPES: FaceInfo['type'][] = ['plane', 'cylinder'];

class Reader {
  private readonly view: DataView;
  constructor(
    private readonly buffer: ArrayBuffer,
    public at: number,
  ) {
    this.view = new DataView(buffer);
  }

  private need(bytes: number): void {
    if (this.at + bytes > this.buffer.byteLength) throw new Error('bad mesh blob');
  }

  u32(): number {
    this.need(4);
    const v = this.view.getUint32(this.at, true);
    this.at += 4;
    return v;
  }

  f32(): number {
    this.need(4);
    const v = this.view.getFloat32(this.at, true);
    this.at += 4;
    return v;
  }

  xyz(): [number, number, number] {
    return [this.f32(), this.f32(), this.f32()];
  }

  floats(n: number): Float32Array {
    this.need(4 * n);
    const out = new Float32Array(this.buffer, this.at, n).slice();
    this.at += 4 * n;
    return out;
  }

  words(n: number): Uint32Array {
    this.need(4 * n);
    const out = new Uint32Array(this.buffer, this.at, n).slice();
    this.at += 4 * n;
    return out;
  }
}

/** A mesh without triangles, faces or edges: the mesh of a body that the service could not mesh. */
export function emptyMesh(): BodyMesh {
  return {
    positions: new Float32Array(0),
    normals: new Float32Array(0),
    indices: new Uint32Array(0),
    triFace: new Uint32Array(0),
    faces: [],
    edges: [],
  };
}

/** Reads the mesh blob that starts at `offset`; throws "bad mesh blob" for anything but a blob. */
export function parseMesh(buffer: ArrayBuffer, offset: number): BodyMesh {
  const r = new Reader(buffer, offset);
  if (offset % 4 !== 0 || r.u32() !== MESH_MAGIC) throw new Error('bad mesh blob');
  const nv = r.u32();
  const positions = r.floats(3 * nv);
  const normals = r.floats(3 * nv);
  const nt = r.u32();
  const indices = r.words(3 * nt);
  const triFace = r.words(nt);
  const nf = r.u32();
  const faces: FaceInfo[] = [];
  for (let i = 0; i < nf; i++) {
    const type = FACE_TYPES[r.u32()] ?? 'other';
    const center = r.xyz();
    const dir = r.xyz();
    const radius = r.f32();
    const axisPt = r.xyz();
    faces.push({ type, center, dir, axisPt, radius });
  }
  const ne = r.u32();
  const edges: Float32Array[] = [];
  for (let i = 0; i < ne; i++) edges.push(r.floats(3 * r.u32()));
  return { positions, normals, indices, triFace, faces, edges };
}

interface Report {
  features: FeatureStatus[];
  bodies: BodyInfo[];
  flat?: FlatPattern;
}

/** Reads the whole rebuild reply: statuses, body properties, the flat pattern and a mesh per body. */
export function parseRebuild(buffer: ArrayBuffer): RebuildResult {
  const head = new Reader(buffer, 0);
  const jsonLen = head.u32();
  if (4 + jsonLen > buffer.byteLength) throw new Error('bad mesh blob');
  const report = JSON.parse(new TextDecoder('utf-8').decode(new Uint8Array(buffer, 4, jsonLen))) as Report;
  const r = new Reader(buffer, Math.ceil((4 + jsonLen) / 4) * 4);
  const count = r.u32();
  const meshes: BodyMesh[] = [];
  for (let i = 0; i < count; i++) {
    const length = r.u32();
    meshes.push(length > 0 ? parseMesh(buffer, r.at) : emptyMesh());
    r.at += length;
  }
  const result: RebuildResult = { features: report.features, bodies: report.bodies, meshes };
  if (report.flat) result.flat = report.flat;
  return result;
}
