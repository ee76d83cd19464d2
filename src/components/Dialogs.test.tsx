// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installPersistence, useStore } from '../model/store';
import { resetStore } from '../model/testing/storeFixtures';
import { Dialogs } from './Dialogs';
import { click, mount, settle, typeInto, unmountAll } from '../widgets/testing/dom';

const st = () => useStore.getState();
let host: HTMLElement;
let removePersistence = () => {};

function open(dialog: 'options' | 'docSettings') {
  settle(() => useStore.setState({ dialog }));
}

const byText = (text: string, selector = 'button') =>
  [...host.querySelectorAll<HTMLElement>(selector)].find((b) => b.textContent === text) ?? null;
const fieldInput = (label: string) =>
  [...host.querySelectorAll('label.field')]
    .find((f) => f.querySelector('.field-label')!.textContent === label)!
    .querySelector('input')!;
const isBad = (label: string) => fieldInput(label).closest('.num')!.classList.contains('bad');
const colorRow = (label: string) =>
  [...host.querySelectorAll('.color-field')].find((r) => r.querySelector('.field-label')!.textContent === label)!;
const pickColor = (label: string, hex: string) => typeInto(colorRow(label).querySelector('input')!, hex);

beforeEach(() => {
  resetStore();
  localStorage.clear();
  document.documentElement.dataset.theme = 'dark';
  removePersistence = installPersistence(useStore);
  host = mount(<Dialogs />);
});
afterEach(() => {
  unmountAll();
  removePersistence();
});

describe('the dialog frame', () => {
  it('shows nothing while no dialog is open, else the named one', () => {
    expect(host.innerHTML).toBe('');
    open('options');
    expect(host.querySelector('[role=dialog]')!.getAttribute('aria-label')).toBe('Application Options');
    expect(host.querySelector('.dialog-head')!.textContent).toBe('Application Options');
    open('docSettings');
    expect(host.querySelector('.dialog-head')!.textContent).toBe('Document Settings');
  });

  it('closes with Close or a click on the backdrop, not with a click inside the card', () => {
    open('options');
    click(host.querySelector('.dialog-card')!);
    click(host.querySelector('.dialog-head')!);
    expect(st().dialog).toBe('options');
    click(host.querySelector('.dialog-backdrop')!);
    expect(st().dialog).toBeNull();
    open('docSettings');
    click(byText('Close')!);
    expect(st().dialog).toBeNull();
    expect(host.innerHTML).toBe('');
  });
});

describe('Application Options', () => {
  beforeEach(() => open('options'));

  it('shows its rows top to bottom with the stored options', () => {
    const rows = [...host.querySelectorAll('.dialog-body .field-label, .dialog-body .toggle-label, .group-label')];
    expect(rows.map((r) => r.textContent)).toEqual([
      'Reverse zoom direction',
      'Zoom speed',
      'Orbit with',
      'Theme',
      'Show axis triad',
      'Return to 3D view when finishing a sketch',
      'Drawing Area',
      'Background (top)',
      'Background (bottom)',
      'Grid',
      'Sketch lines',
    ]);
    expect([...host.querySelectorAll('.seg button')].map((b) => b.textContent)).toEqual([
      'Shift + middle',
      'Right button',
      'Dark',
      'Light',
      'Follow system',
    ]);
    expect([...host.querySelectorAll('.seg .on')].map((b) => b.textContent)).toEqual(['Right button', 'Dark']);
    expect(fieldInput('Zoom speed').value).toBe('1');
    expect(fieldInput('Zoom speed').nextElementSibling!.textContent).toBe('×');
    expect(host.querySelector('.hint-small')!.textContent).toBe(
      "Same colour top and bottom = a plain background. The Display menu's Environment switches between these and the built-in backgrounds.",
    );
  });

  it.each([
    ['Reverse zoom direction', 'invertZoom', false],
    ['Show axis triad', 'showTriad', true],
    ['Return to 3D view when finishing a sketch', 'restoreViewOnExit', true],
  ] as const)('the switch "%s" flips %s', (label, key, initial) => {
    const sw = byText(label, '.toggle-label')!.closest('button')!;
    expect(sw.getAttribute('aria-checked')).toBe(String(initial));
    click(sw);
    expect(st().options[key]).toBe(!initial);
    expect(sw.getAttribute('aria-checked')).toBe(String(!initial));
    click(sw);
    expect(st().options[key]).toBe(initial);
  });

  it.each([
    ['Shift + middle', 'orbitButton', 'middleShift'],
    ['Right button', 'orbitButton', 'right'],
    ['Light', 'theme', 'light'],
    ['Follow system', 'theme', 'system'],
    ['Dark', 'theme', 'dark'],
  ] as const)('choosing "%s" sets %s to %s', (label, key, value) => {
    settle(() => st().setOptions({ theme: 'light', orbitButton: 'middleShift' }));
    click(byText(label)!);
    expect(st().options[key]).toBe(value);
    expect(byText(label)!.classList.contains('on')).toBe(true);
  });

  it('shows an absent theme as Dark', () => {
    settle(() => st().setOptions({ theme: undefined }));
    expect(byText('Dark')!.classList.contains('on')).toBe(true);
  });

  it('refuses a zoom speed below 0.1 and stores an accepted one for the next run', () => {
    typeInto(fieldInput('Zoom speed'), '0.05');
    expect([isBad('Zoom speed'), st().options.zoomSpeed]).toEqual([true, 1]);
    typeInto(fieldInput('Zoom speed'), '2.5');
    expect([isBad('Zoom speed'), st().options.zoomSpeed]).toEqual([false, 2.5]);
    expect(JSON.parse(localStorage.getItem('plovex.options')!).zoomSpeed).toBe(2.5);
  });
});

describe('Application Options: drawing-area colours', () => {
  beforeEach(() => open('options'));

  const shown = (label: string) => (colorRow(label).querySelector('input') as HTMLInputElement).value;
  const hasReset = (label: string) => colorRow(label).querySelector('.mini')?.textContent === 'Reset';

  it("shows the theme's colours while none is set, with no reset buttons", () => {
    expect(['Background (top)', 'Background (bottom)', 'Grid', 'Sketch lines'].map(shown)).toEqual([
      '#1c1c22',
      '#111115',
      '#26262b',
      '#4fb3ff',
    ]);
    expect(byText('Reset all to the theme')).toBeNull();
    expect(host.querySelector('.mini')).toBeNull();
  });

  it('follows the light theme on the root element', () => {
    settle(() => (document.documentElement.dataset.theme = 'light'));
    settle(() => st().setOptions({ invertZoom: true }));
    expect(['Background (top)', 'Background (bottom)', 'Grid'].map(shown)).toEqual(['#f4f5f8', '#e6e8eb', '#d9dbe1']);
  });

  it('setting only the top background makes the background custom and the bottom show the top colour', () => {
    pickColor('Background (top)', '#336699');
    expect(st().options.colors).toEqual({ bgTop: '#336699' });
    expect(st().view.background).toBe('custom');
    expect(shown('Background (bottom)')).toBe('#336699');
    expect(hasReset('Background (top)')).toBe(true);
    expect(colorRow('Background (top)').querySelector('.mini')!.getAttribute('title')).toBe('Back to the theme colour');
    expect(colorRow('Background (bottom)').querySelector('.mini')).toBeNull();
    expect(byText('Reset all to the theme')).not.toBeNull();
    expect(JSON.parse(localStorage.getItem('plovex.options')!).colors).toEqual({ bgTop: '#336699' });
  });

  it('resetting the last background colour goes back to the theme; resetting the grid alone does not', () => {
    pickColor('Background (top)', '#336699');
    pickColor('Grid', '#445566');
    click(colorRow('Grid').querySelector('.mini')!);
    expect(st().options.colors).toEqual({ bgTop: '#336699' });
    expect(st().view.background).toBe('custom');
    click(colorRow('Background (top)').querySelector('.mini')!);
    expect('colors' in st().options).toBe(false);
    expect(st().view.background).toBe('theme');
    expect(shown('Background (top)')).toBe('#1c1c22');
  });

  it('"Reset all to the theme" keeps a built-in gradient and replaces the user colours', () => {
    pickColor('Sketch lines', '#ff8800');
    settle(() => st().setView({ background: 'midnight' }));
    click(byText('Reset all to the theme')!);
    expect([st().options.colors, st().view.background]).toEqual([undefined, 'midnight']);
    expect(byText('Reset all to the theme')).toBeNull();

    pickColor('Background (bottom)', '#000000');
    expect(st().view.background).toBe('custom');
    click(byText('Reset all to the theme')!);
    expect([st().options.colors, st().view.background]).toEqual([undefined, 'theme']);
    expect(JSON.parse(localStorage.getItem('plovex.options')!)).not.toHaveProperty('colors');
  });
});

describe('Document Settings', () => {
  beforeEach(() => open('docSettings'));

  it('shows its rows and hints with the document values', () => {
    expect([...host.querySelectorAll('.dialog-body .field-label, .group-label')].map((r) => r.textContent)).toEqual([
      'Units',
      'Sheet Metal Defaults',
      'Thickness',
      'Bend radius',
      'K-factor',
    ]);
    expect([...host.querySelectorAll('.seg button')].map((b) => b.textContent)).toEqual([
      'Millimetre (mm)',
      'Inch (in)',
    ]);
    expect([...host.querySelectorAll('.hint-small')].map((h) => h.textContent)).toEqual([
      'Lengths are shown and typed in this unit; the part itself does not change. Any unit can still be typed: 25 mm, 1/4 in, 2".',
      'K-factor 0.44 suits air-bent mild steel; 0.33 soft aluminium; 0.5 hard materials.',
    ]);
    expect(['Thickness', 'Bend radius', 'K-factor'].map((l) => fieldInput(l).value)).toEqual(['2', '2', '0.44']);
    expect(['Thickness', 'Bend radius', 'K-factor'].map((l) => fieldInput(l).nextElementSibling!.textContent)).toEqual([
      'mm',
      'mm',
      '',
    ]);
  });

  it.each([
    // [field, typed, accepted, stored sheet field, value]
    ['Thickness', '0.005', false, 'thickness', 2],
    ['Thickness', '0.01', true, 'thickness', 0.01],
    ['Thickness', '0', false, 'thickness', 2],
    ['Thickness', '1/8 in', true, 'thickness', 3.175],
    ['Bend radius', '0', true, 'bendRadius', 0],
    ['Bend radius', '-0.5', false, 'bendRadius', 2],
    ['K-factor', '0.33', true, 'kFactor', 0.33],
    ['K-factor', '-0.1', false, 'kFactor', 0.44],
    ['K-factor', '1.5', false, 'kFactor', 0.44],
    ['K-factor', '1', true, 'kFactor', 1],
    ['K-factor', 'k', false, 'kFactor', 0.44],
  ] as const)('%s typed as %j: accepted %s, %s is %d', (label, typed, accepted, key, value) => {
    typeInto(fieldInput(label), typed);
    expect(isBad(label)).toBe(!accepted);
    expect(st().sheet[key]).toBeCloseTo(value, 9);
    // a refused value leaves the document as it was
    expect(st().dirty).toBe(accepted);
  });

  it('choosing the unit the document has changes nothing; the other unit marks it changed and re-shows lengths', () => {
    settle(() => useStore.setState({ units: 'in', dirty: false }));
    click(byText('Inch (in)')!);
    expect([st().units, st().dirty]).toEqual(['in', false]);
    expect(fieldInput('Thickness').value).toBe('0.07874');

    click(byText('Millimetre (mm)')!);
    expect([st().units, st().dirty]).toEqual(['mm', true]);
    expect(byText('Millimetre (mm)')!.classList.contains('on')).toBe(true);
    expect(fieldInput('Thickness').value).toBe('2');
    expect(fieldInput('Thickness').nextElementSibling!.textContent).toBe('mm');
  });

  it('reads a typed thickness in the document unit', () => {
    settle(() => useStore.setState({ units: 'in' }));
    typeInto(fieldInput('Thickness'), '0.1');
    expect(st().sheet.thickness).toBeCloseTo(2.54, 12);
    typeInto(fieldInput('Thickness'), '3 mm');
    expect(st().sheet.thickness).toBeCloseTo(3, 12);
  });
});
