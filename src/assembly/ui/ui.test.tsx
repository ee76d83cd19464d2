// The assembly's screens on the store: the Assemble tab's enable states with one occurrence and
// the browser's singular title, the Joint button that always starts rigid, Ground and Unground over a mixed selection, what a linked
// occurrence offers (browser menu, view menu, read-only material), the rename field, and the
// placement's angles about the fixed axes.
// @vitest-environment jsdom
import { act } from 'react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { AssembleTab } from './tabs';
import { click, mount, press, unmountAll } from '../../widgets/testing/dom';
import { addActions } from '../../model/actions';
import { registerEnvironment } from '../../model/input';
import { installFileOperations, useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { chain, rot, shift } from '../mat4';
import { emptyAsm, useAsm } from '../state';
import type { AsmDoc, M4, Occurrence } from '../types';
import { setAsmMenu } from '../viewport';
import { assemblyEnvironment } from '../viewport/environment';
import { AsmBrowser, AsmOverlay, AsmPanel } from '.';
import { LINKED_MATERIAL_TIP } from './OccProps';
import { eulerXYZ, positionTexts } from './placement';

const I: M4 = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
const opened: string[] = [];

function doc(occs: Partial<Occurrence>[], linked = false): AsmDoc {
  return {
    components: [
      {
        id: 'c1',
        name: 'Plate',
        part: { features: [] },
        ...(linked ? { source: { path: '/parts/Plate.plovex', hash: 'h' } } : {}),
      },
    ],
    occurrences: occs.map((o, i) => ({ id: `o${i + 1}`, comp: 'c1', name: `Plate:${i + 1}`, T: [...I], ...o })),
    joints: [],
  };
}

const open = (d: AsmDoc, sel: string[] = []) =>
  act(() => useAsm.setState({ ...emptyAsm(), doc: d, sel: sel.map((id) => ({ kind: 'occ' as const, id })) }));

const buttons = (host: HTMLElement) => [...host.querySelectorAll<HTMLButtonElement>('.rb-btn')];
const button = (host: HTMLElement, label: string) => buttons(host).find((b) => b.textContent === label);
const menuLabels = () => [...document.querySelectorAll('.asm-menu .ctx-item')].map((b) => b.textContent);

beforeAll(() => {
  // the buttons and menu entries run the registry's actions, which reach the assembly through its registration
  registerEnvironment(assemblyEnvironment);
  addActions(assemblyEnvironment.actions!);
  installFileOperations({
    newDesign: () => {},
    open: async () => {},
    save: async () => {},
    openPath: async (path) => void opened.push(path),
  });
});
afterAll(() => installFileOperations());

beforeEach(() => {
  resetStore();
  useAsm.setState(emptyAsm());
  setAsmMenu(null);
  opened.length = 0;
});
afterEach(() => unmountAll());

describe('Assemble tab', () => {
  it('with one occurrence disables Joint, As-built Joint and Interference; the title says "1 component"', () => {
    open(doc([{ grounded: true }]));
    const tab = mount(<AssembleTab />);
    const browser = mount(<AsmBrowser />);
    const disabled = buttons(tab)
      .filter((b) => b.disabled)
      .map((b) => b.textContent);
    // nothing is selected and nothing is outdated either
    expect(disabled).toEqual([
      'Update',
      'Insert Another',
      'Delete',
      'Joint',
      'As-built Joint',
      'Move',
      'Ground',
      'Interference',
    ]);
    expect(browser.querySelector('.browser-count')!.textContent).toBe('Assembly · 1 component');

    open(doc([{ grounded: true }, {}]));
    expect(button(tab, 'Joint')!.disabled).toBe(false);
    expect(button(tab, 'As-built Joint')!.disabled).toBe(false);
    expect(button(tab, 'Interference')!.disabled).toBe(false);
    expect(browser.querySelector('.browser-count')!.textContent).toBe('Assembly · 2 components');
  });

  it('reads "Ground" over two selected with one grounded and grounds both, then reads "Unground"', () => {
    open(doc([{ grounded: true }, {}]), ['o1', 'o2']);
    const tab = mount(<AssembleTab />);
    expect(button(tab, 'Unground')).toBeUndefined();
    click(button(tab, 'Ground')!);
    expect(useAsm.getState().doc!.occurrences.map((o) => o.grounded)).toEqual([true, true]);
    expect(useAsm.getState().past).toHaveLength(1);
    click(button(tab, 'Unground')!);
    expect(useAsm.getState().doc!.occurrences.map((o) => o.grounded ?? false)).toEqual([false, false]);
    expect(useAsm.getState().past).toHaveLength(2);
  });

  it('starts a rigid joint from the main Joint button after another type was picked from its menu', () => {
    open(doc([{ grounded: true }, {}]));
    const tab = mount(<AssembleTab />);
    const jointType = () => {
      const tool = useAsm.getState().tool;
      return tool?.kind === 'joint' ? tool.type : null;
    };
    click(tab.querySelector<HTMLButtonElement>('.rb-split .rb-arrow')!);
    const slider = [...document.querySelectorAll<HTMLButtonElement>('.rb-drop .menu-item')].find(
      (b) => b.textContent === 'Slider Joint',
    );
    click(slider!);
    expect(jointType()).toBe('slider');
    expect(button(tab, 'Slider Joint')).toBeUndefined();
    click(button(tab, 'Joint')!);
    expect(jointType()).toBe('rigid');
  });

  it('names the outdated parts in Update and copies the one selected occurrence', () => {
    open(doc([{ grounded: true }]), ['o1']);
    act(() => useAsm.setState({ outdated: ['c1'] }));
    const tab = mount(<AssembleTab />);
    expect(button(tab, 'Update (1)')!.disabled).toBe(false);
    click(button(tab, 'Insert Another')!);
    expect(useAsm.getState().doc!.occurrences.map((o) => o.name)).toEqual(['Plate:1', 'Plate:2']);
  });
});

describe('a linked occurrence', () => {
  const rightClick = (el: Element) =>
    act(() => {
      el.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 40, clientY: 50 }));
    });

  it('offers Open Part and Break Link in the browser menu, Edit in Place only when not linked', () => {
    open(doc([{ grounded: true }], true));
    const browser = mount(<AsmBrowser />);
    const row = browser.querySelector('[data-occ="o1"]')!;
    expect(row.getAttribute('title')).toBe('Linked to /parts/Plate.plovex');
    rightClick(row);
    expect(menuLabels()).toEqual([
      'Open Part',
      'Break Link',
      'Rename',
      'Unground',
      'Move',
      'Insert Another',
      'Hide',
      'Delete',
    ]);
    click(document.querySelector('.asm-menu .ctx-item')!);
    expect(opened).toEqual(['/parts/Plate.plovex']);
    expect(document.querySelector('.asm-menu')).toBeNull();

    open(doc([{}]));
    rightClick(browser.querySelector('[data-occ="o1"]')!);
    expect(menuLabels()[0]).toBe('Edit in Place');
    expect(menuLabels()).not.toContain('Break Link');
  });

  it('offers Open Part and Break Link in the view menu', () => {
    open(doc([{ grounded: true }], true));
    mount(<AsmOverlay />);
    act(() => setAsmMenu({ x: 10, y: 20, occ: 'o1' }));
    expect(menuLabels()).toEqual([
      'Open Part',
      'Break Link',
      'Joint',
      'Move',
      'Unground',
      'Insert Another',
      'Hide',
      'Delete',
    ]);
    act(() => setAsmMenu({ x: 10, y: 20, occ: null }));
    expect(menuLabels()).toEqual(['New Component', 'Insert Part', 'Joint', 'Zoom All']);
  });

  it('shows its material read-only with the reason, and a component its own a selector', () => {
    open(doc([{ grounded: true }], true), ['o1']);
    const host = mount(<AsmPanel />);
    const field = host.querySelector('.asm-readonly')!;
    expect(field.getAttribute('title')).toBe(LINKED_MATERIAL_TIP);
    expect(field.textContent).toBe('MaterialSteel S235 · 7.85 g/cm³');
    expect(host.querySelector('select')).toBeNull();
    expect([...host.querySelectorAll('.asm-buttons button')].map((b) => b.textContent)).toEqual([
      'Open Part',
      'Break Link',
      'Move',
      'Joint',
      'Insert Another',
    ]);

    open(doc([{ grounded: true }]), ['o1']);
    const select = host.querySelector('select')!;
    expect(select.selectedOptions[0].textContent).toBe('Steel S235 · 7.85 g/cm³');
    act(() => {
      select.value = 'Aluminium 6061';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(useAsm.getState().doc!.components[0].part.material).toBe('Aluminium 6061');
  });
});

describe('the right-hand panel', () => {
  it('shows the summary, the one selected item, or the running panel', () => {
    open(doc([{ grounded: true }, {}]), ['o1', 'o2']);
    const host = mount(<AsmPanel />);
    const head = () => host.querySelector('.pp-head')!.textContent;
    expect(head()).toBe('Assembly2 selected');
    expect([...host.querySelectorAll('.stat')].map((s) => s.textContent)).toEqual(['Components2', 'Joints0']);
    act(() => useAsm.setState({ sel: [{ kind: 'occ', id: 'o2' }] }));
    expect(head()).toBe('Plate:2component');
    expect(host.querySelector('.asm-pos-at')!.textContent).toBe('0 · 0 · 0 mm');
    act(() => useAsm.setState({ tool: { kind: 'bom' } }));
    expect(head()).toBe('Bill of Materials2 parts');
    // Done ends the panel: the selection shows again
    click([...host.querySelectorAll('button')].find((b) => b.textContent === 'Done')!);
    expect(useAsm.getState().tool).toBeNull();
    expect(head()).toBe('Plate:2component');
  });
});

describe('the browser', () => {
  it('renames on Enter with the trimmed text, and keeps the name on Escape', () => {
    open(doc([{ grounded: true }]));
    const browser = mount(<AsmBrowser />);
    const rename = () => {
      act(() => {
        browser
          .querySelector('[data-occ="o1"]')!
          .dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true }));
      });
      click([...document.querySelectorAll('.asm-menu .ctx-item')].find((b) => b.textContent === 'Rename')!);
      return browser.querySelector<HTMLInputElement>('.rename-field')!;
    };
    let field = rename();
    expect(field.value).toBe('Plate:1');
    field.value = '  ';
    press(field, 'Enter');
    expect(useAsm.getState().doc!.occurrences[0].name).toBe('Plate:1');
    field = rename();
    field.value = 'Base';
    press(field, 'Escape');
    expect(useAsm.getState().doc!.occurrences[0].name).toBe('Plate:1');
    field = rename();
    field.value = ' Base ';
    press(field, 'Enter');
    expect(useAsm.getState().doc!.occurrences[0].name).toBe('Base:1');
    expect(browser.querySelector('.rename-field')).toBeNull();
  });

  it('adds to the selection with Shift or Ctrl, and shows the hint with no occurrence', () => {
    open(doc([{ grounded: true }, {}]));
    const browser = mount(<AsmBrowser />);
    const row = (id: string) => browser.querySelector(`[data-occ="${id}"]`)!;
    act(() => row('o1').dispatchEvent(new MouseEvent('click', { bubbles: true })));
    act(() => row('o2').dispatchEvent(new MouseEvent('click', { bubbles: true, ctrlKey: true })));
    expect(useAsm.getState().sel.map((x) => x.id)).toEqual(['o1', 'o2']);
    act(() => row('o1').dispatchEvent(new MouseEvent('click', { bubbles: true, shiftKey: true })));
    expect(useAsm.getState().sel.map((x) => x.id)).toEqual(['o2']);
    expect(row('o1').querySelector('.asm-badge')!.textContent).toBe('Grounded');

    open(doc([]));
    expect(browser.querySelector('.browser-hint')!.textContent).toBe(
      'Insert a saved part, or make a New Component here. Then join them with a Joint (J).',
    );
  });
});

describe('the placement', () => {
  const round = (v: number[]) => v.map((x) => Math.round(x * 1e6) / 1e6 + 0);

  it('reads its turn about the fixed X, then Y, then Z axes', () => {
    // 40° about X first, then 30° about the assembly's Z: read back as such, not in another order
    expect(round(eulerXYZ(chain(rot('z', 30), rot('x', 40))))).toEqual([40, 0, 30]);
    expect(round(eulerXYZ(chain(rot('z', -75), rot('y', 20), rot('x', 10))))).toEqual([10, 20, -75]);
    // the other order of the same two turns is another placement with other angles
    expect(round(eulerXYZ(chain(rot('x', 40), rot('z', 30))))).not.toEqual([40, 0, 30]);
    // a quarter about Y turns X and Z about the same line: Z takes all of it
    expect(round(eulerXYZ(chain(rot('z', 15), rot('y', 90))))).toEqual([0, 90, 15]);
  });

  it('shows the translation in the document unit and the angles with two decimals', () => {
    useStore.setState({ units: 'mm' });
    const T = chain(shift('x', 15), shift('y', -2.5), rot('z', 33.333333), rot('x', 90));
    expect(positionTexts(T)).toEqual({ at: '15 · -2.5 · 0 mm', turn: '90° · 0° · 33.33°' });
  });
});
