// Where File › Import Mesh puts a mesh, through the composed workbench and the real tabs on a
// scripted service: into the open part, which then shows the mesh environment; from an assembly,
// which keeps no meshes (at its top level, in its drawing, with a component edited in place), into
// a new mesh document of its own, the assembly's tab left exactly as it was. A file that does not
// read opens no tab.
// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { assemblyDocumentPart } from '../assembly/install';
import { emptyAsm, useAsm } from '../assembly/state';
import type { AsmDoc } from '../assembly/types';
import { composeWorkbench, decomposeWorkbench } from '../boot/compose';
import { ENVIRONMENTS } from '../boot/environments';
import { scriptedBridge, type ScriptedBridge } from '../components/testing/scriptedBridge';
import { useDocs } from '../documents/tabs';
import { runAction } from '../model/actions';
import { useStore, type StoreState } from '../model/store';
import { resetStore } from '../model/testing/storeFixtures';
import { weld, toStl } from './ops';
import { useMesh } from './store';
import { cubeSoup } from './testing/meshes';
import { resetMeshStore } from './testing/store';

const initialDocs = useDocs.getState();
const st = () => useStore.getState();
const docs = () => useDocs.getState();
const EMPTY: AsmDoc = { components: [], occurrences: [], joints: [] };

let bridge: ScriptedBridge;
beforeEach(() => {
  resetStore();
  resetMeshStore();
  useAsm.setState(emptyAsm(), true);
  useDocs.setState(initialDocs, true);
  // the mesh environment's start fetches its welding module, which only a served page has: here the
  // import welds in TypeScript
  const environments = ENVIRONMENTS.map((e) => (e.id === 'mesh' ? { ...e, start: undefined } : e));
  composeWorkbench({ environments, documentParts: [assemblyDocumentPart] });
  bridge = scriptedBridge();
  bridge.bytes.set('/d/plate.stl', toStl(weld(cubeSoup())));
});
afterEach(() => {
  bridge.stop();
  decomposeWorkbench();
  useAsm.setState(emptyAsm(), true);
});

/** Runs the File menu's import of `path` and waits until it has answered in the status bar. */
async function importMesh(path: string): Promise<void> {
  bridge.dialogs.open.push(path);
  expect(runAction('file.importMesh', { via: 'menu' }).ran).toBe(true);
  await vi.waitFor(() => expect(st().message).not.toBeNull());
}

const asAssembly = (editing: string | null, env: StoreState['env']) => () => {
  useAsm.setState({ doc: EMPTY, editing });
  useStore.setState({ docName: 'Kit', env });
};

describe('File › Import Mesh', () => {
  it.each([
    ['a part', () => useStore.setState({ docName: 'Bracket' })],
    ['a part in its drawing', () => useStore.setState({ docName: 'Bracket', env: 'drawing' })],
  ])('from %s adds the mesh to it and shows the mesh environment', async (_name, open) => {
    open();
    await importMesh('/d/plate.stl');
    expect(docs().tabs.map((t) => t.id)).toEqual(['doc1']);
    expect([st().docName, st().env, st().dirty]).toEqual(['Bracket', 'mesh', true]);
    expect(useMesh.getState().meshes.map((m) => m.name)).toEqual(['plate.stl']);
    expect(st().message).toEqual({ text: 'plate.stl: 12 triangles, 0 hole(s)', level: 'info' });
  });

  it.each([
    ['at its top level', asAssembly(null, 'model')],
    ['in its drawing', asAssembly(null, 'drawing')],
    ['in its render studio', asAssembly(null, 'render')],
    ['with a component edited in place', asAssembly('o1', 'model')],
  ])('from an assembly %s opens the mesh in a mesh document of its own', async (_name, open) => {
    open();
    const before = { env: st().env, asm: useAsm.getState().doc };
    await importMesh('/d/plate.stl');
    const [kit, scan] = docs().tabs;
    expect(docs().active).toBe(scan.id);
    expect([st().docName, st().env, st().dirty, useAsm.getState().doc]).toEqual(['Scan1', 'mesh', true, null]);
    expect(useMesh.getState().meshes.map((m) => m.name)).toEqual(['plate.stl']);
    expect(st().message).toEqual({ text: 'plate.stl: 12 triangles, 0 hole(s)', level: 'info' });
    // the assembly's tab: as it was, unchanged, holding no mesh
    expect(kit.snap?.store).toMatchObject({ docName: 'Kit', dirty: false, env: before.env });
    expect(kit.snap?.parts.mesh).toMatchObject({ meshes: [] });
    expect((kit.snap?.parts.asm as { doc: AsmDoc }).doc).toBe(before.asm);
  });

  it('from an assembly opens no tab for a file that does not read, and says why', async () => {
    asAssembly(null, 'model')();
    await importMesh('/d/gone.stl');
    expect(docs().tabs.map((t) => t.id)).toEqual(['doc1']);
    expect([st().docName, st().env, st().dirty, useAsm.getState().doc]).toEqual(['Kit', 'model', false, EMPTY]);
    expect(useMesh.getState().meshes).toEqual([]);
    expect(st().message).toEqual({
      text: 'Import failed: /d/gone.stl: No such file or directory (os error 2)',
      level: 'error',
    });
  });
});
