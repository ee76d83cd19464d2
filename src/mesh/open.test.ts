// Opening a design file with mesh bodies through the real file operations on a scripted service:
// meshes that read come back in the mesh store; broken mesh data refuses the whole file, so no
// tab takes the part without its meshes.
// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { followActiveDocument, installDocumentParts, useDocs } from '../documents/tabs';
import { openPathInTab } from '../documents/files';
import { scriptedBridge, type ScriptedBridge } from '../components/testing/scriptedBridge';
import { useStore } from '../model/store';
import { part, resetStore } from '../model/testing/storeFixtures';
import { meshDocumentPart } from './install';
import { serializeMeshes, toBase64 } from './serialize';
import { useMesh } from './store';
import { cubeSoup } from './testing/meshes';
import { resetMeshStore } from './testing/store';
import { weld } from './ops';

const initialDocs = useDocs.getState();
const cube = weld(cubeSoup());
const good = serializeMeshes([{ id: 'm1', name: 'Scan', visible: true, mesh: cube }])[0];

function designFile(meshes: unknown[]): string {
  return JSON.stringify({
    format: 'plovex',
    version: 1,
    name: 'Bracket',
    units: 'mm',
    features: [part(1)],
    appearances: {},
    meshes,
  });
}

let bridge: ScriptedBridge;
let unfollow = () => {};
let uninstall = () => {};
beforeEach(() => {
  resetStore();
  useDocs.setState(initialDocs, true);
  resetMeshStore();
  uninstall = installDocumentParts([meshDocumentPart]);
  unfollow = followActiveDocument();
  bridge = scriptedBridge();
});
afterEach(() => {
  unfollow();
  uninstall();
  bridge.stop();
});

describe('opening a design file with meshes', () => {
  it('brings its meshes into the mesh store', async () => {
    bridge.files.set('/d/Bracket.plovex', designFile([good]));
    await openPathInTab('/d/Bracket.plovex');
    expect(useStore.getState()).toMatchObject({ path: '/d/Bracket.plovex', features: [part(1)] });
    const [entry] = useMesh.getState().meshes;
    expect(entry).toMatchObject({ id: 'm1', name: 'Scan', visible: true });
    expect(entry.mesh).toEqual(cube);
  });

  it.each([
    ['an index beyond the vertices', { indices: toBase64(new Uint8Array(Uint32Array.from([0, 1, 99]).buffer)) }],
    ['positions that are not Base64', { positions: 'not base64!' }],
    ['positions of a broken length', { positions: good.positions.slice(0, 8) }],
  ])('refuses the whole file for %s', async (_, patch) => {
    bridge.files.set('/d/Bracket.plovex', designFile([good, { ...good, id: 'm2', name: 'Bad', ...patch }]));
    await openPathInTab('/d/Bracket.plovex');
    const { message, path, features } = useStore.getState();
    expect(message?.level).toBe('error');
    expect(message?.text).toMatch(/^Open failed: mesh "Bad" has /);
    expect(path).toBeNull();
    expect(features).toEqual([]);
    expect(useDocs.getState().tabs).toHaveLength(1);
    expect(useMesh.getState().meshes).toEqual([]);
  });
});
