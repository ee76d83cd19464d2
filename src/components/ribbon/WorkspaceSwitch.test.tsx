// The workspace switch: the active workspace in capitals (the first one for an environment that
// is none of them), its menu with the active one marked, a choice entering its environment, and
// only the workspaces the open document can be shown in (the assembly's registration says which).
// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { emptyAsm, useAsm } from '../../assembly/state';
import type { AsmDoc } from '../../assembly/types';
import { assemblyEnvironment } from '../../assembly/viewport/environment';
import { runAction } from '../../model/actions';
import { registerEnvironment } from '../../model/input';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { click, mount, unmountAll } from '../../widgets/testing/dom';
import { WorkspaceSwitch } from './WorkspaceSwitch';

let host: HTMLElement;
const switchButton = () => host.querySelector<HTMLButtonElement>('.ws-btn')!;
const items = () => [...host.querySelectorAll<HTMLButtonElement>('.ws-menu .menu-item')];

beforeEach(() => {
  resetStore();
  host = mount(<WorkspaceSwitch />);
});
afterEach(() => unmountAll());

describe('WorkspaceSwitch', () => {
  it.each([
    ['model', 'DESIGN ▾'],
    ['sheet', 'SHEET METAL ▾'],
    ['render', 'RENDER ▾'],
    ['drawing', 'DRAWING ▾'],
    ['mesh', 'MESH / SCAN ▾'],
    ['form', 'DESIGN ▾'],
  ] as const)('in %s shows %s', (env, text) => {
    act(() => useStore.setState({ env }));
    expect(switchButton().textContent).toBe(text);
    expect(switchButton().title).toBe('Change workspace');
  });

  it('lists the workspaces with their lines, marks the active one and enters the chosen one', () => {
    act(() => useStore.setState({ env: 'render' }));
    click(switchButton());
    expect(
      items().map((i) => [i.querySelector('.menu-text')!.firstChild!.textContent, i.classList.contains('active')]),
    ).toEqual([
      ['DESIGN', false],
      ['SHEET METAL', false],
      ['RENDER', true],
      ['DRAWING', false],
      ['MESH / SCAN', false],
    ]);
    expect(items()[4]!.querySelector('.menu-hint')!.textContent).toBe('Import, repair and fit scanned meshes');
    click(items()[1]!);
    expect(useStore.getState().env).toBe('sheet');
    expect(host.querySelector('.ws-menu')).toBeNull();
  });

  describe('with the assembly registered', () => {
    let unregister = () => {};
    beforeEach(() => {
      unregister = registerEnvironment(assemblyEnvironment);
    });
    afterEach(() => {
      unregister();
      useAsm.setState(emptyAsm(), true);
    });

    const labels = () => items().map((i) => i.querySelector('.menu-text')!.firstChild!.textContent);
    const ALL = ['DESIGN', 'SHEET METAL', 'RENDER', 'DRAWING', 'MESH / SCAN'];
    const WAYS_IN: Record<string, string> = {
      'SHEET METAL': 'env.sheet',
      RENDER: 'workspace.render',
      DRAWING: 'env.drawing',
      'MESH / SCAN': 'env.mesh',
    };

    const EMPTY: AsmDoc = { components: [], occurrences: [], joints: [] };
    const cases: [string, AsmDoc | null, string | null, string[]][] = [
      ['a part', null, null, ALL],
      ['an assembly at its top level', EMPTY, null, ['DESIGN', 'RENDER', 'DRAWING']],
      ['an assembly with a component edited in place', EMPTY, 'o1', ['DESIGN', 'SHEET METAL', 'RENDER', 'DRAWING']],
    ];

    it.each(cases)('for %s offers %j, and no other way in runs', (_name, doc, editing, offered) => {
      act(() => useAsm.setState({ doc, editing }));
      click(switchButton());
      expect(labels()).toEqual(offered);
      for (const label of ALL.filter((l) => !offered.includes(l))) {
        expect(runAction(WAYS_IN[label]!, { via: 'menu' })).toEqual({ ran: false, reason: 'disabled' });
      }
      expect(useStore.getState().env).toBe('model');
    });
  });
});
