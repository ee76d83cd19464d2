// Which marking menu a right click in the 3D view opens over the registered environments: the
// model's in part modelling, none in sheet metal, the render studio, the mesh environment, the form
// or at an assembly's top level (whose view takes its own clicks).
// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { emptyAsm, useAsm } from '../assembly/state';
import type { AsmDoc } from '../assembly/types';
import { registerEnvironment } from '../model/input';
import { useStore, type StoreState } from '../model/store';
import { resetStore } from '../model/testing/storeFixtures';
import { viewMenuAt } from '../viewport/view/viewMenu';
import { ENVIRONMENTS } from './environments';

const removers: (() => void)[] = [];
beforeEach(() => {
  resetStore();
  for (const env of ENVIRONMENTS) removers.push(registerEnvironment(env));
});
afterEach(() => {
  for (const remove of removers.splice(0)) remove();
  useAsm.setState(emptyAsm());
});

const doc: AsmDoc = { components: [], occurrences: [], joints: [] };

describe('the marking menu of the view', () => {
  it.each<[string, StoreState['env'], boolean, boolean]>([
    ['part modelling', 'model', false, true],
    ['sheet metal', 'sheet', false, false],
    ['the render studio', 'render', false, false],
    ['the mesh environment', 'mesh', false, false],
    ['the form', 'form', false, false],
    ['an assembly at its top level', 'model', true, false],
  ])('%s', (_name, env, assembly, opens) => {
    useStore.setState({ env });
    if (assembly) useAsm.setState({ doc });
    const menu = viewMenuAt(document.body, 10, 20, null, null);
    expect(menu !== null).toBe(opens);
    if (menu) expect(menu.list.map((e) => e.label)).toContain('Zoom All');
  });
});
