// Which tabs show and which is selected: per environment, with an assembly at its top level or a
// component edited in place, and the three selection rules in their order.
import { describe, expect, it } from 'vitest';
import { followTab, visibleTabs, type TabInputs } from './tabs';

const base: TabInputs = { env: 'model', sketching: false, asmTop: false, inPlace: false };
const at = (over: Partial<TabInputs>): TabInputs => ({ ...base, ...over });
const labels = (over: Partial<TabInputs>) => visibleTabs(at(over)).map((t) => t.label);
const ALWAYS = ['Surface', 'Inspect', 'Tools', 'View', 'Environments'];

describe('visibleTabs', () => {
  it.each<[string, Partial<TabInputs>, string[]]>([
    ['model', {}, ['3D Model', ...ALWAYS]],
    ['sheet metal', { env: 'sheet' }, ['3D Model', 'Sheet Metal', ...ALWAYS]],
    ['a sketch in sheet metal', { env: 'sheet', sketching: true }, ['3D Model', 'Sheet Metal', 'Sketch', ...ALWAYS]],
    ['render', { env: 'render' }, ['3D Model', ...ALWAYS, 'Render']],
    ['mesh', { env: 'mesh' }, ['3D Model', ...ALWAYS, 'Mesh']],
    ['drawing', { env: 'drawing' }, ['Place Views']],
    ['form', { env: 'form' }, ['Form', 'Inspect', 'View']],
    ['an assembly', { asmTop: true }, ['Assemble', 'View']],
    ['an assembly rendered', { asmTop: true, env: 'render' }, ['Assemble', 'View', 'Render']],
    ['an assembly drawn', { asmTop: true, env: 'drawing' }, ['Place Views']],
    ['a component in place', { inPlace: true }, ['Component', '3D Model', ...ALWAYS]],
  ])('%s', (_, over, expected) => {
    expect(labels(over)).toEqual(expected);
  });

  it('marks exactly the contextual tabs', () => {
    const contextual = visibleTabs(at({ env: 'sheet', sketching: true, inPlace: true })).filter((t) => t.contextual);
    expect(contextual.map((t) => t.id)).toEqual(['component', 'sheet', 'sketch']);
  });
});

describe('followTab', () => {
  it('applies all three rules at start', () => {
    expect(followTab('model', null, base)).toBe('model');
    expect(followTab('model', null, at({ env: 'mesh', sketching: true }))).toBe('mesh');
    // the environment's rule comes last, so even an open sketch leaves the model tab selected
    expect(followTab('model', null, at({ sketching: true }))).toBe('model');
    expect(followTab('model', null, at({ asmTop: true }))).toBe('assemble');
  });

  it.each<[string, string, Partial<TabInputs>, Partial<TabInputs>, string]>([
    ["the user's tab stays when nothing changed", 'view', {}, {}, 'view'],
    ['opening a sketch selects it', 'view', {}, { sketching: true }, 'sketch'],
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
      'render entered while sketching: rule 3 wins',
      'sketch',
      { sketching: true },
      { env: 'render', sketching: true },
      'studio',
    ],
    ['an environment selects its tab', 'tools', {}, { env: 'sheet' }, 'sheet'],
    ['back to the model environment', 'mesh', { env: 'mesh' }, {}, 'model'],
    ['an assembly opened selects Assemble', 'model', {}, { asmTop: true }, 'assemble'],
    ['an assembly in render selects Render', 'view', { env: 'render' }, { env: 'render', asmTop: true }, 'studio'],
    ['a component edited in place selects the model', 'assemble', { asmTop: true }, { inPlace: true }, 'model'],
    ['no assembly any more: Assemble falls back', 'assemble', { asmTop: true }, {}, 'model'],
    ['no assembly any more: Component falls back', 'component', { inPlace: true }, {}, 'model'],
  ])('%s', (_, selected, before, now, expected) => {
    expect(followTab(selected as never, at(before), at(now))).toBe(expected);
  });
});
