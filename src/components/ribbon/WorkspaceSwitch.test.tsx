// The workspace switch: the active workspace in capitals (the first one for an environment that
// is none of them), its menu with the active one marked, a choice entering its environment.
// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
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
});
