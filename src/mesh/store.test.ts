import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../model/store';
import { meshActions, addMesh } from './actions';
import { meshFromRings } from './create/rings';
import { readMeshFile } from './importers';
import { holeCount, meshStats, signedVolume } from './ops';
import { loadMeshes, serializeMeshes, toBase64 } from './serialize';
import type { MeshEntry } from './store';
import { cubeSoup, gridPatch } from './testing/meshes';
import { resetMeshStore } from './testing/store';
import type { Mesh, Vec3 } from './types';

const initialStore = useStore.getState();

// three's file loader reports progress with the browser's ProgressEvent, which Node lacks
if (!('ProgressEvent' in globalThis)) {
  Object.assign(globalThis, {
    ProgressEvent: class extends Event {
      constructor(type: string, init: Record<string, unknown> = {}) {
        super(type);
        Object.assign(this, init);
      }
    },
  });
}

beforeEach(() => {
  useStore.setState(initialStore, true);
  resetMeshStore();
});
afterEach(() => useStore.setState(initialStore, true));

const lastToast = () => useStore.getState().message;

/** A closed torus-like tube of `rings` x `around` quads: 2 x rings x around triangles. */
function closedTube(rings: number, around: number): Mesh {
  const list: Vec3[][] = [];
  for (let k = 0; k < rings; k++) {
    const a = (2 * Math.PI * k) / rings;
    list.push(
      Array.from({ length: around }, (_, i) => {
        const s = (2 * Math.PI * i) / around;
        const d = 100 + 10 * Math.cos(s);
        return [d * Math.cos(a), 10 * Math.sin(s), -d * Math.sin(a)] as Vec3;
      }),
    );
  }
  return meshFromRings(list, { caps: false, wrap: true, place: (p) => p, color: [1, 1, 1] });
}

describe('mesh to solid', () => {
  it('converts 80,000 triangles as one undo step, named after the mesh', () => {
    const tube = closedTube(400, 100);
    expect(meshStats(tube).triangles).toBe(80_000);
    addMesh('Scan', tube);
    const steps = useStore.getState().past.length;
    meshActions.toSolid();
    const s = useStore.getState();
    expect(s.features.map((f) => [f.name, f.type])).toEqual([['Scan solid', 'meshSolid']]);
    expect(s.past.length).toBe(steps + 1);
  });

  it('converts a closed mesh whose triangles keep corners of their own, which has no hole to fill', () => {
    addMesh('Soup', cubeSoup());
    meshActions.toSolid();
    expect(useStore.getState().features.map((f) => [f.name, f.type])).toEqual([['Soup solid', 'meshSolid']]);
  });

  it.each<[string, () => Mesh, string]>([
    [
      'one triangle too many',
      () => {
        const t = closedTube(400, 100);
        return { positions: t.positions, indices: Uint32Array.from([...t.indices, 0, 1, 2]) };
      },
      '80,001 triangles is too many for a solid - Reduce to below 80 000 first',
    ],
    ['holes', () => gridPatch(3), 'The mesh has holes - use Fill Holes first'],
  ])('refuses %s', (_, make, message) => {
    addMesh('Scan', make());
    meshActions.toSolid();
    expect(useStore.getState().features).toEqual([]);
    expect(lastToast()).toMatchObject({ text: message, level: 'error' });
  });
});

describe('saved mesh bodies', () => {
  const entry = (colors: boolean): MeshEntry => {
    const m = closedTube(4, 3);
    return {
      id: 'm1',
      name: 'Part',
      visible: false,
      mesh: colors ? m : { positions: m.positions, indices: m.indices },
    };
  };

  it.each([true, false])('round trip with colours: %s', (colors) => {
    const bodies = serializeMeshes([entry(colors)]);
    expect(Object.keys(bodies[0])).toEqual([
      'id',
      'name',
      'visible',
      'positions',
      'indices',
      ...(colors ? ['colors'] : []),
    ]);
    const back = loadMeshes(JSON.parse(JSON.stringify(bodies)));
    if (!back.ok) throw new Error(back.error);
    expect(back.meshes[0]).toEqual(entry(colors));
  });

  it('reads an absent list as no meshes', () => {
    expect(loadMeshes(undefined)).toEqual({ ok: true, meshes: [] });
  });

  const good = serializeMeshes([entry(true)])[0];
  const b64 = (a: Float32Array | Uint32Array) => toBase64(new Uint8Array(a.buffer));
  it.each([
    ['positions of broken length', { positions: good.positions.slice(0, 8) }, 'not whole points'],
    ['an index beyond the vertices', { indices: b64(Uint32Array.from([0, 1, 99])) }, 'beyond its'],
    ['indices that are not whole triangles', { indices: b64(Uint32Array.from([0, 1])) }, 'not whole triangles'],
    ['text that is not Base64', { positions: 'a$b=' }, 'not Base64'],
    [
      'a coordinate that is not a number',
      { positions: b64(Float32Array.from([NaN, 0, 0])), indices: '' },
      'not a number',
    ],
    ['colours of another length', { colors: b64(Float32Array.from([1, 1, 1])) }, 'colours'],
  ])('refuses %s', (_, patch, reason) => {
    const r = loadMeshes([{ ...good, ...patch }]);
    expect(r.ok).toBe(false);
    if (!r.ok) {
      expect(r.error.startsWith('Open failed: ')).toBe(true);
      expect(r.error).toContain(reason);
    }
  });
});

describe('importers', () => {
  const asciiCube = (): ArrayBuffer => {
    const m = cubeSoup();
    const lines = ['solid cube'];
    for (let t = 0; t < 12; t++) {
      lines.push(' facet normal 0 0 0', '  outer loop');
      for (let k = 0; k < 3; k++) {
        const v = m.indices[t * 3 + k] * 3;
        lines.push(`   vertex ${m.positions[v]} ${m.positions[v + 1]} ${m.positions[v + 2]}`);
      }
      lines.push('  endloop', ' endfacet');
    }
    lines.push('endsolid cube');
    return new TextEncoder().encode(lines.join('\n')).buffer as ArrayBuffer;
  };

  it('reads an ASCII STL cube as 8 vertices, 12 triangles and no holes', async () => {
    const m = await readMeshFile('cube.STL', asciiCube());
    expect(meshStats(m)).toEqual({ vertices: 8, triangles: 12 });
    expect(holeCount(m)).toBe(0);
  });

  it('keeps a mirrored glTF node facing out, and its material colour', async () => {
    const m = cubeSoup();
    const positions = b64Bytes(m.positions);
    const gltf = {
      asset: { version: '2.0' },
      scene: 0,
      scenes: [{ nodes: [0] }],
      nodes: [{ mesh: 0, scale: [-1, 1, 1] }],
      meshes: [{ primitives: [{ attributes: { POSITION: 0 }, material: 0 }] }],
      materials: [{ pbrMetallicRoughness: { baseColorFactor: [0.5, 0.2, 0.1, 1] } }],
      accessors: [{ bufferView: 0, componentType: 5126, count: 36, type: 'VEC3', min: [0, 0, 0], max: [10, 10, 10] }],
      bufferViews: [{ buffer: 0, byteLength: m.positions.byteLength }],
      buffers: [{ byteLength: m.positions.byteLength, uri: `data:application/octet-stream;base64,${positions}` }],
    };
    const read = await readMeshFile('part.gltf', new TextEncoder().encode(JSON.stringify(gltf)).buffer as ArrayBuffer);
    expect(signedVolume(read)).toBeCloseTo(1000, 3);
    expect(read.colors![0]).toBeCloseTo(0.5, 5);
  });

  it.each([
    [
      'an outside buffer',
      'part.gltf',
      '{"asset":{"version":"2.0"},"buffers":[{"uri":"../../etc/passwd","byteLength":4}]}',
      'outside file',
    ],
    ['an unknown kind', 'part.xyz', 'x', 'unsupported format .xyz'],
  ])('refuses %s', async (_, name, text, reason) => {
    await expect(readMeshFile(name, new TextEncoder().encode(text).buffer as ArrayBuffer)).rejects.toThrow(reason);
  });

  it('answers random bytes with an error, never a throw outside the promise', async () => {
    let seed = 7;
    const rand = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648) * 256;
    for (const ext of ['stl', 'obj', 'ply', 'glb', 'gltf']) {
      const bytes = Uint8Array.from({ length: 3000 }, rand);
      const outcome = await readMeshFile(`x.${ext}`, bytes.buffer).then(
        () => 'read',
        (e: unknown) => (e instanceof Error ? 'error' : 'odd'),
      );
      expect(['read', 'error']).toContain(outcome);
    }
  });
});

function b64Bytes(a: Float32Array): string {
  return toBase64(new Uint8Array(a.buffer));
}
