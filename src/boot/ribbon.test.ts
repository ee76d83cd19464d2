// The ribbon the registered environments make: which tabs show and which is selected for the part,
// sheet metal, a sketch, the render studio, the mesh, the drawing and the form, with an assembly at
// its top level or a component edited in place.
import { afterEach, describe, expect, it } from 'vitest';
import { emptyAsm, useAsm } from '../assembly/state';
import type { AsmDoc } from '../assembly/types';
import { followTab, ribbonView, type RibbonView } from '../components/ribbon/tabs';
import { useStore, type StoreState } from '../model/store';
import { ENVIRONMENTS } from './environments';

const initial = useStore.getState();
const doc: AsmDoc = { components: [], occurrences: [], joints: [] };

afterEach(() => useAsm.setState(emptyAsm()));

/** A state of the workbench: the design store's environment, an open sketch, the assembly's. */
interface At {
  env?: StoreState['env'];
  sketching?: boolean;
  asm?: 'top' | 'inPlace';
}

function viewAt({ env = 'model', sketching = false, asm }: At): RibbonView {
  useAsm.setState(asm ? { doc, editing: asm === 'inPlace' ? 'o1' : null } : emptyAsm());
  const state = { ...initial, env, mode: sketching ? 'sketch' : 'model' } as StoreState;
  return ribbonView(ENVIRONMENTS, state);
}

const labels = (at: At) => viewAt(at).tabs.map((t) => t.label);
const ALWAYS = ['Surface', 'Inspect', 'Tools', 'View', 'Environments'];

describe('the tabs', () => {
  it.each<[string, At, string[]]>([
    ['model', {}, ['3D Model', ...ALWAYS]],
    ['sheet metal', { env: 'sheet' }, ['3D Model', 'Sheet Metal', ...ALWAYS]],
    ['a sketch', { sketching: true }, ['3D Model', 'Sketch', ...ALWAYS]],
    ['a sketch in sheet metal', { env: 'sheet', sketching: true }, ['3D Model', 'Sheet Metal', 'Sketch', ...ALWAYS]],
    ['a sketch in the mesh environment', { env: 'mesh', sketching: true }, ['3D Model', 'Sketch', ...ALWAYS, 'Mesh']],
    ['render', { env: 'render' }, ['3D Model', ...ALWAYS, 'Render']],
    ['mesh', { env: 'mesh' }, ['3D Model', ...ALWAYS, 'Mesh']],
    ['drawing', { env: 'drawing' }, ['Place Views']],
    ['form', { env: 'form' }, ['Form', 'Inspect', 'View']],
    ['an assembly', { asm: 'top' }, ['Assemble', 'View']],
    ['an assembly rendered', { asm: 'top', env: 'render' }, ['Assemble', 'View', 'Render']],
    ['an assembly drawn', { asm: 'top', env: 'drawing' }, ['Place Views']],
    ['an assembly with the mesh environment', { asm: 'top', env: 'mesh' }, ['Assemble', 'View']],
    ['a component in place', { asm: 'inPlace' }, ['Component', '3D Model', ...ALWAYS]],
    ['a component in place in the form', { asm: 'inPlace', env: 'form' }, ['Form', 'Inspect', 'View']],
  ])('%s', (_, at, expected) => {
    expect(labels(at)).toEqual(expected);
  });

  it('marks exactly the contextual tabs', () => {
    const contextual = viewAt({ env: 'sheet', sketching: true, asm: 'inPlace' }).tabs.filter((t) => t.contextual);
    expect(contextual.map((t) => t.id)).toEqual(['component', 'sheet', 'sketch']);
  });
});

describe('the selected tab', () => {
  it.each<[string, At, string]>([
    ['the part', {}, 'model'],
    ['the mesh environment', { env: 'mesh' }, 'mesh'],
    ['an assembly', { asm: 'top' }, 'assemble'],
    ['a drawing of an assembly', { asm: 'top', env: 'drawing' }, 'drawing'],
  ])('at start: %s', (_, at, expected) => {
    expect(followTab('', null, viewAt(at))).toBe(expected);
  });

  it.each<[string, string, At, At, string]>([
    ["the user's tab stays when nothing changed", 'view', {}, {}, 'view'],
    ['opening a sketch selects it', 'view', {}, { sketching: true }, 'sketch'],
    [
      'opening a sketch in the mesh environment selects it',
      'mesh',
      { env: 'mesh' },
      { env: 'mesh', sketching: true },
      'sketch',
    ],
    ['leaving a sketch returns to the model', 'sketch', { sketching: true }, {}, 'model'],
    [
      'leaving a sketch in sheet metal returns to the sheet',
      'sketch',
      { env: 'sheet', sketching: true },
      { env: 'sheet' },
      'sheet',
    ],
    ['leaving a sketch keeps another tab', 'view', { sketching: true }, {}, 'view'],
    [
      'render entered while sketching selects Render',
      'sketch',
      { sketching: true },
      { env: 'render', sketching: true },
      'studio',
    ],
    ['an environment selects its tab', 'tools', {}, { env: 'sheet' }, 'sheet'],
    ['back to the model environment', 'mesh', { env: 'mesh' }, {}, 'model'],
    ['back from the render studio: the model', 'view', { env: 'render' }, {}, 'model'],
    [
      'the studio left with an assembly open: Assemble',
      'studio',
      { env: 'render', asm: 'top' },
      { asm: 'top' },
      'assemble',
    ],
    [
      'an assembly closed in the studio keeps Render',
      'studio',
      { env: 'render', asm: 'top' },
      { env: 'render' },
      'studio',
    ],
    ['an assembly opened selects Assemble', 'model', {}, { asm: 'top' }, 'assemble'],
    ['an assembly in render selects Render', 'view', { env: 'render' }, { env: 'render', asm: 'top' }, 'studio'],
    ['a component edited in place selects the model', 'assemble', { asm: 'top' }, { asm: 'inPlace' }, 'model'],
    ['no assembly any more: Assemble falls back', 'assemble', { asm: 'top' }, {}, 'model'],
    ['no assembly any more: Component falls back', 'component', { asm: 'inPlace' }, {}, 'model'],
    [
      'leaving the drawing of an assembly returns to Assemble',
      'drawing',
      { asm: 'top', env: 'drawing' },
      { asm: 'top' },
      'assemble',
    ],
  ])('%s', (_, selected, before, now, expected) => {
    expect(followTab(selected, viewAt(before), viewAt(now))).toBe(expected);
  });
});
