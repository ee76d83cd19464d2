import { describe, expect, it } from 'vitest';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { emptyMesh, parseMesh, parseRebuild } from './reply';
import { rebuild, type BodyMesh } from './api';
import type { Feature } from '../model/types';

// The reply the service wrote for a 20 × 10 × 5 box (sketch s1, extrusion e1); the service's own
// test keeps it current.
const GOLDEN = fileURLToPath(new URL('../../native/tests/data/rebuild/box_reply.bin', import.meta.url));

function golden(): ArrayBuffer {
  const bytes = readFileSync(GOLDEN);
  return bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer;
}

/** A reply built by hand: the report text, blank padding, and the given blobs. */
function reply(json: string, blobs: Uint8Array[]): ArrayBuffer {
  const text = new TextEncoder().encode(json);
  const head = Math.ceil((4 + text.length) / 4) * 4;
  const size = head + 4 + blobs.reduce((n, b) => n + 4 + b.length, 0);
  const out = new Uint8Array(size).fill(0x20, 4 + text.length, head);
  const view = new DataView(out.buffer);
  view.setUint32(0, text.length, true);
  out.set(text, 4);
  view.setUint32(head, blobs.length, true);
  let at = head + 4;
  for (const b of blobs) {
    view.setUint32(at, b.length, true);
    out.set(b, at + 4);
    at += 4 + b.length;
  }
  return out.buffer;
}

type V = [number, number, number];
const at = (a: Float32Array, i: number): V => [a[3 * i], a[3 * i + 1], a[3 * i + 2]];
const sub = (a: V, b: V): V => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
const cross = (a: V, b: V): V => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
const dot = (a: V, b: V) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];

describe('parseRebuild', () => {
  it('reads the golden reply of a box: statuses, body, 6 faces, 12 edges', () => {
    const result = parseRebuild(golden());
    expect(result.features).toEqual([
      { id: 's1', ok: true },
      { id: 'e1', ok: true },
    ]);
    expect(result.bodies).toHaveLength(1);
    expect(result.bodies[0].key).toBe('e1');
    expect(result.bodies[0].volume).toBeCloseTo(1000, 6);
    expect(result.flat).toBeUndefined();
    expect(result.meshes).toHaveLength(1);
    const mesh = result.meshes[0];
    expect(mesh.faces).toHaveLength(6);
    expect(mesh.edges).toHaveLength(12);
    for (const e of mesh.edges) expect(e.length).toBeGreaterThanOrEqual(6);
    expect(mesh.faces.every((f) => f.type === 'plane')).toBe(true);
  });

  it('gives a box outward normals that agree with the winding of its triangles', () => {
    const mesh: BodyMesh = parseRebuild(golden()).meshes[0];
    const centre: V = [10, 5, 2.5];
    for (const f of mesh.faces) expect(dot(f.dir, sub(f.center, centre))).toBeGreaterThan(0);
    expect(mesh.triFace.length).toBeGreaterThan(0);
    expect(mesh.indices.length).toBe(3 * mesh.triFace.length);
    for (let t = 0; t < mesh.triFace.length; t++) {
      const [a, b, c] = [0, 1, 2].map((k) => at(mesh.positions, mesh.indices[3 * t + k]));
      const wound = cross(sub(b, a), sub(c, a));
      expect(dot(wound, mesh.faces[mesh.triFace[t]].dir)).toBeGreaterThan(0);
      for (let k = 0; k < 3; k++) expect(dot(wound, at(mesh.normals, mesh.indices[3 * t + k]))).toBeGreaterThan(0);
    }
  });

  it('copies every array out of the reply', () => {
    const buffer = golden();
    const mesh = parseRebuild(buffer).meshes[0];
    for (const a of [mesh.positions, mesh.normals, mesh.indices, mesh.triFace, ...mesh.edges])
      expect(a.buffer).not.toBe(buffer);
  });

  it('fails with "bad mesh blob" when the magic number is wrong', () => {
    const buffer = golden();
    const view = new DataView(buffer);
    const head = Math.ceil((4 + view.getUint32(0, true)) / 4) * 4;
    const blobAt = head + 8;
    view.setUint32(blobAt, view.getUint32(blobAt, true) ^ 1, true);
    expect(() => parseRebuild(buffer)).toThrow('bad mesh blob');
  });

  it('reads an empty part, padding to four bytes, and bodies without a mesh', () => {
    // A report of 4k + 1 bytes is followed by three blanks.
    const json = '{"features":[],"bodies":[]}  ';
    expect(json.length % 4).toBe(1);
    const empty = parseRebuild(reply(json, []));
    expect(empty).toEqual({ features: [], bodies: [], meshes: [] });

    const body = { volume: 0, area: 0, cog: [0, 0, 0], bbox: [0, 0, 0, 0, 0, 0], surface: true, key: 'a' };
    const one = parseRebuild(reply(JSON.stringify({ features: [], bodies: [body] }), [new Uint8Array(0)]));
    expect(one.bodies).toEqual([body]);
    expect(one.meshes).toEqual([emptyMesh()]);
  });

  it('keeps the flat pattern and reads face types by their codes', () => {
    // magic, no vertices, no triangles, one face of type 7, one edge of one point
    const fields: ['u' | 'f', number][] = [
      ['u', 0x314d5850],
      ['u', 0],
      ['u', 0],
      ['u', 1],
      ['u', 7],
    ];
    for (const x of [1, 2, 3, 0, 0, 1, 0.5, 0, 0, 0]) fields.push(['f', x]);
    fields.push(['u', 1], ['u', 1], ['f', 4], ['f', 5], ['f', 6]);
    const blob = new Uint8Array(4 * fields.length);
    const v = new DataView(blob.buffer);
    fields.forEach(([kind, x], i) => (kind === 'u' ? v.setUint32(4 * i, x, true) : v.setFloat32(4 * i, x, true)));
    const flat = {
      outline: [
        [
          [0, 0],
          [1, 0],
        ],
      ],
      bends: [],
      thickness: 2,
    };
    const result = parseRebuild(reply(JSON.stringify({ features: [], bodies: [{}], flat }), [blob]));
    expect(result.flat).toEqual(flat);
    const mesh = result.meshes[0];
    expect(mesh.faces).toEqual([{ type: 'other', center: [1, 2, 3], dir: [0, 0, 1], radius: 0.5, axisPt: [0, 0, 0] }]);
    expect(mesh.edges).toHaveLength(1);
    expect(Array.from(mesh.edges[0])).toEqual([4, 5, 6]);
    expect(parseMesh(reply('{}', [blob]), 16).faces[0].type).toBe('other'); // after head, count and length
  });

  it('refuses a blob that ends before its arrays do', () => {
    const bytes = new Uint8Array(golden());
    const cut = bytes.slice(0, bytes.length - 8).buffer;
    expect(() => parseRebuild(cut)).toThrow('bad mesh blob');
  });
});

describe('rebuild', () => {
  it('answers every feature ok and no bodies without a service', async () => {
    const features: Feature[] = [
      { id: 'a', name: 'WorkPoint1', type: 'workPoint', point: [0, 0, 0], suppressed: false },
      { id: 'b', name: 'WorkPoint2', type: 'workPoint', point: [0, 0, 0], suppressed: true },
    ];
    expect(await rebuild(features)).toEqual({
      features: [
        { id: 'a', ok: true },
        { id: 'b', ok: true },
      ],
      bodies: [],
      meshes: [],
    });
  });
});
