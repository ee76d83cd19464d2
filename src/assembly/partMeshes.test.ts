// A component whose part turns a mesh into a solid rebuilds from the mesh it keeps in the assembly
// file, not from the open document's meshes (which may lack it or hold another under the same id),
// and the assembly request sends the same mesh. The service is scripted at the command bridge:
// the real kernel document is written and read back, and a document lacking the mesh fails as
// the service fails it.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setMeshProvider } from '../kernel/api';
import { serializeMeshes } from '../mesh/serialize';
import { useStore } from '../model/store';

interface SentDoc {
  features: { type: string; mesh?: string }[];
  meshes: { id: string; positions: number[]; indices: number[] }[];
}

const service = vi.hoisted(() => ({ docs: [] as string[], requests: [] as { kind: string; body: string }[] }));

vi.mock('../kernel/bridge', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../kernel/bridge')>()),
  hasKernel: () => true,
  invoke: async (command: string, args: { doc: string; kind: string; body: string }) => {
    if (command === 'assembly_request') {
      service.requests.push(args);
      return '[]';
    }
    service.docs.push(args.doc);
    const doc = JSON.parse(args.doc) as SentDoc;
    for (const f of doc.features)
      if (f.type === 'meshSolid' && !doc.meshes.some((m) => m.id === f.mesh))
        throw new Error(`Mesh to Solid: no mesh ${f.mesh}`);
    const bytes = readFileSync(
      fileURLToPath(new URL('../../native/tests/data/rebuild/box_reply.bin', import.meta.url)),
    );
    return bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
  },
}));

const { loadAssembly } = await import('./files');
const { assemblyRequest } = await import('./kernel');
const { ensureResults, replaceAssembly } = await import('./refresh');
const { emptyAsm, useAsm } = await import('./state');

// one triangle, kept by the component under the id the open document also uses
const TRIANGLE = [0, 0, 0, 10, 0, 0, 0, 10, 0.1];
const own = serializeMeshes([
  {
    id: 'm1',
    name: 'Scan',
    visible: true,
    mesh: { positions: new Float32Array(TRIANGLE), indices: new Uint32Array([0, 1, 2]) },
  },
]);

const file = (meshes: unknown[] | undefined) => ({
  format: 'plovex-assembly',
  version: 1,
  name: 'Kit',
  components: [
    {
      id: 'c1',
      name: 'Scanned',
      part: { features: [{ id: 'f1', name: 'Mesh to Solid1', type: 'meshSolid', mesh: 'm1' }], meshes },
    },
  ],
  occurrences: [{ id: 'o1', comp: 'c1', name: 'Scanned:1', T: [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1] }],
  joints: [],
});

const settle = async () => {
  for (let i = 0; i < 40; i++) await new Promise((r) => setTimeout(r, 0));
};
const initial = useStore.getState();

beforeEach(() => {
  service.docs = [];
  service.requests = [];
  useStore.setState(initial, true);
  replaceAssembly();
  useAsm.setState(emptyAsm());
  // the open document's mesh store holds another mesh under the same id
  setMeshProvider((ids) =>
    ids.includes('m1') ? [{ id: 'm1', positions: [5, 5, 5, 6, 5, 5, 5, 6, 5], indices: [0, 1, 2] }] : [],
  );
});

describe("a component's meshes", () => {
  it('go into its rebuild, so its mesh solid builds', async () => {
    expect(loadAssembly(file(own), '/kit.plovasm')).toBe(true);
    void ensureResults();
    await settle();
    expect(service.docs).toHaveLength(1);
    const sent = JSON.parse(service.docs[0]) as SentDoc;
    expect(sent.meshes).toHaveLength(1);
    expect(sent.meshes[0].id).toBe('m1');
    expect(sent.meshes[0].positions).toEqual(Array.from(new Float32Array(TRIANGLE)));
    expect(sent.meshes[0].indices).toEqual([0, 1, 2]);
    const entry = useAsm.getState().results.c1;
    expect(entry?.error).toBeUndefined();
    expect(entry?.res?.bodies).toHaveLength(1);
  });

  it('go into the assembly request', async () => {
    expect(loadAssembly(file(own), '/kit.plovasm')).toBe(true);
    const req = assemblyRequest()!;
    const sent = JSON.parse(req.parts[0].doc) as SentDoc;
    expect(sent.meshes.map((m) => m.positions)).toEqual([Array.from(new Float32Array(TRIANGLE))]);
  });

  it('missing from the file fail the component with its name, never taking the open document’s', async () => {
    expect(loadAssembly(file(undefined), '/kit.plovasm')).toBe(true);
    void ensureResults();
    await settle();
    expect((JSON.parse(service.docs[0]) as SentDoc).meshes).toEqual([]);
    expect(useAsm.getState().results.c1?.error).toBe('Mesh to Solid: no mesh m1');
    expect(useStore.getState().message).toEqual({ text: 'Scanned: Mesh to Solid: no mesh m1', level: 'error' });
  });
});
