// @vitest-environment jsdom
// The part's browser with the registered environments: the mesh environment's folder lists the
// meshes, in any environment, and a component edited in place names the browser;
// without them the browser is the part's alone.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { emptyAsm, useAsm } from '../assembly/state';
import type { AsmDoc } from '../assembly/types';
import { Browser } from '../components/Browser';
import { change, click, mount, type Mounted } from '../components/testing/browserKit';
import { addMesh } from '../mesh/actions';
import { useMesh } from '../mesh/store';
import { cylinder } from '../mesh/testing/meshes';
import { resetMeshStore } from '../mesh/testing/store';
import { registerEnvironment } from '../model/input';
import { useStore } from '../model/store';
import { resetStore } from '../model/testing/storeFixtures';
import { ENVIRONMENTS } from './environments';

const doc = {
  components: [{ id: 'c1', name: 'Plate' }],
  occurrences: [{ id: 'o1', comp: 'c1', name: 'Plate:1' }],
  joints: [],
} as unknown as AsmDoc;

let view: Mounted | null = null;
const removers: (() => void)[] = [];
const title = () => view!.el.querySelector('.browser-title span')?.textContent;
const meshRows = () => [...view!.el.querySelectorAll('[data-mesh]')].map((row) => row.textContent);
const folders = () => [...view!.el.querySelectorAll('[data-folder]')].map((row) => row.getAttribute('data-folder'));

beforeEach(() => {
  resetStore();
  resetMeshStore();
});
afterEach(() => {
  view?.unmount();
  view = null;
  for (const remove of removers.splice(0)) remove();
  useAsm.setState(emptyAsm());
  resetMeshStore();
});

const registerAll = () => {
  for (const env of ENVIRONMENTS) removers.push(registerEnvironment(env));
};

describe('the browser with the environments', () => {
  it.each(['model', 'mesh', 'sheet'] as const)('lists the meshes in their folder in %s; a click selects one', (env) => {
    registerAll();
    change(() => useStore.getState().setEnv(env));
    view = mount(<Browser />);
    expect(folders()).toEqual(['Document Settings', 'Origin']);
    change(() => addMesh('Scan', cylinder(5, 10, 16)));
    expect(folders()).toEqual(['Document Settings', 'Origin', 'Mesh Bodies']);
    expect(meshRows()).toEqual(['Scan']);
    change(() => useMesh.getState().select(null));
    click(view.el.querySelector('[data-mesh]')!);
    expect(useMesh.getState().selected).toBe(useMesh.getState().meshes[0].id);
  });

  it('names itself after the component edited in place, and Model again back in the assembly', () => {
    registerAll();
    view = mount(<Browser />);
    expect(title()).toBe('Model');
    change(() => useAsm.setState({ doc, editing: 'o1' }));
    expect(title()).toBe('Plate');
    change(() => useAsm.setState({ editing: null }));
    expect(title()).toBe('Model');
  });

  it('is the part’s alone with no environment registered', () => {
    addMesh('Scan', cylinder(5, 10, 16));
    useAsm.setState({ doc, editing: 'o1' });
    view = mount(<Browser />);
    expect(title()).toBe('Model');
    expect(meshRows()).toEqual([]);
  });
});
