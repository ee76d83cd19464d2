// The File menu in the ribbon's row: its entries in order with their shortcuts and second
// lines, a choice closing the menu before its action runs, an entry of a later part saying so,
// and a press outside closing it.
// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFileOperations, useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { click, mount, unmountAll } from '../../widgets/testing/dom';
import { meshEnvironment } from '../../mesh/install';
import { withEnvironments } from '../../model/testing/environments';
import { FileMenu } from './FileMenu';

let host: HTMLElement;
const fileButton = () => host.querySelector<HTMLButtonElement>('.file-btn')!;
const entries = () => [...host.querySelectorAll<HTMLButtonElement>('.menu-item')];
const entry = (label: string) =>
  entries().find((e) => e.querySelector('.menu-text')!.firstChild!.textContent === label)!;

// the mesh import entry is the mesh environment's action
let stop = () => {};
beforeEach(() => {
  resetStore();
  stop = withEnvironments(meshEnvironment);
  host = mount(<FileMenu />);
});
afterEach(() => {
  unmountAll();
  stop();
  installFileOperations();
});

describe('FileMenu', () => {
  it('lists the entries in order, with shortcuts and second lines, all of them enabled', () => {
    click(fileButton());
    const shown = entries().map((e) => [
      e.querySelector('.menu-text')!.firstChild!.textContent,
      e.querySelector('.menu-key')?.textContent ?? '',
      e.disabled ? 'disabled' : 'enabled',
    ]);
    expect(shown).toEqual([
      ['New', 'Ctrl+N', 'enabled'],
      ['Open…', 'Ctrl+O', 'enabled'],
      ['Save', 'Ctrl+S', 'enabled'],
      ['Save As…', 'Shift+Ctrl+S', 'enabled'],
      ['Import STEP…', '', 'enabled'],
      ['Import Mesh (STL/OBJ/PLY)…', '', 'enabled'],
      ['Export STEP…', '', 'enabled'],
      ['Export IGES…', '', 'enabled'],
      ['Export STL…', '', 'enabled'],
      ['New Drawing', '', 'enabled'],
      ['Save Render Image…', '', 'enabled'],
      ['Options…', '', 'enabled'],
      ['Check for Updates…', '', 'enabled'],
    ]);
    expect(host.querySelectorAll('.menu-sep')).toHaveLength(3);
    expect(entry('Export STL…').querySelector('.menu-hint')!.textContent).toBe(
      'Triangle mesh for 3D printing - not editable as CAD',
    );
  });

  it('closes before the chosen entry runs, through the registry', () => {
    const order: string[] = [];
    installFileOperations({
      newDesign: () => {},
      open: async () => {},
      save: async (saveAs) => {
        order.push(`save ${saveAs} with the menu ${host.querySelector('.file-menu') ? 'open' : 'closed'}`);
      },
      checkUpdates: async () => {
        order.push(`check for updates with the menu ${host.querySelector('.file-menu') ? 'open' : 'closed'}`);
      },
      exportAs: async (format) => {
        order.push(`export ${format} with the menu ${host.querySelector('.file-menu') ? 'open' : 'closed'}`);
      },
    });
    click(fileButton());
    click(entry('Save As…'));
    expect(order).toEqual(['save true with the menu closed']);
    click(fileButton());
    click(entry('Options…'));
    expect(useStore.getState().dialog).toBe('options');
    click(fileButton());
    click(entry('Export IGES…'));
    expect(order).toEqual(['save true with the menu closed', 'export iges with the menu closed']);
    click(fileButton());
    click(entry('Check for Updates…'));
    expect(order).toEqual([
      'save true with the menu closed',
      'export iges with the menu closed',
      'check for updates with the menu closed',
    ]);
  });

  it('New Drawing enters the drawing environment and keeps it when already there', () => {
    click(fileButton());
    click(entry('New Drawing'));
    expect(useStore.getState().env).toBe('drawing');
    click(fileButton());
    click(entry('New Drawing'));
    expect(useStore.getState().env).toBe('drawing');
  });

  it('closes on a press outside, and toggles from its button', () => {
    click(fileButton());
    const outside = document.createElement('div');
    document.body.append(outside);
    act(() => outside.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true })));
    expect(host.querySelector('.file-menu')).toBeNull();
    click(fileButton());
    click(fileButton());
    expect(host.querySelector('.file-menu')).toBeNull();
  });
});
