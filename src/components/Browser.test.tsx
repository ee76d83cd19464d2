// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { Command } from '../model/session';
import { useStore, type StoreState } from '../model/store';
import { resetStore } from '../model/testing/storeFixtures';
import type { BodyInfo, RebuildResult } from '../model/report';
import { FEATURE_TYPES, HIDEABLE_TYPES, type Feature, type FeatureType } from '../model/types';
import { Browser } from './Browser';
import {
  change,
  click,
  doubleClick,
  key,
  menuEntries,
  menuItem,
  mount,
  rightClick,
  typeInto,
  type Mounted,
} from './testing/browserKit';

const st = () => useStore.getState();
const f = (id: string, type: FeatureType, extra: object = {}): Feature => ({ id, name: id, type, ...extra }) as Feature;
const body = (extra: Partial<BodyInfo> = {}): BodyInfo => ({
  volume: 1000,
  area: 600,
  cog: [0, 0, 0],
  bbox: [],
  ...extra,
});
const result = (bodies: BodyInfo[], statuses: RebuildResult['features'] = []): RebuildResult => ({
  features: statuses,
  bodies,
  meshes: [],
});
const running: Command = {
  kind: 'fillet',
  draft: f('d', 'fillet', { edges: [], radius: 1 }),
  pick: 'edge',
};

let view: Mounted;
function show(patch: Partial<StoreState> = {}): HTMLElement {
  change(() => useStore.setState(patch));
  view = mount(<Browser />);
  return view.el;
}
const row = (id: string) => view.el.querySelector<HTMLElement>(`[data-feature="${id}"]`)!;
const folder = (title: string) => view.el.querySelector<HTMLElement>(`[data-folder="${title}"]`)!;
/** The tree's rows as text, End of Part and folders included, top to bottom. */
const rowsText = () => Array.from(view.el.querySelectorAll('.browser-scroll > .tree-row'), (r) => r.textContent ?? '');

beforeEach(resetStore);
afterEach(() => view?.unmount());

describe('the browser tree', () => {
  it('shows End of Part before the first rolled-back feature and draws the rest rolled back', () => {
    const features = [
      f('Sketch1', 'sketch'),
      f('Extrusion1', 'extrude'),
      f('Fillet1', 'fillet'),
      f('Sketch2', 'sketch'),
      f('Extrusion2', 'extrude'),
    ];
    show({
      features,
      marker: 2,
      result: result(
        [body()],
        [
          { id: 'Extrusion1', ok: false, error: 'No profile' },
          { id: 'Extrusion2', ok: false, error: 'Old failure' },
        ],
      ),
    });
    const tree = rowsText();
    expect(tree.slice(tree.indexOf('Features'))).toEqual([
      'Features',
      'Extrusion1',
      'End of Part',
      'Fillet1',
      'Extrusion2',
    ]);
    const rolledBack = features.filter((g) => row(g.id).classList.contains('is-rolledBack')).map((g) => g.id);
    expect(rolledBack).toEqual(['Fillet1', 'Sketch2', 'Extrusion2']);
    // a failing feature in front of the marker says so; a rolled-back one is not shown as failed
    expect(row('Extrusion1').classList.contains('is-failed')).toBe(true);
    expect(row('Extrusion1').title).toBe('No profile');
    expect(row('Extrusion1').querySelector('[data-icon="warning"]')).not.toBeNull();
    expect(row('Extrusion2').classList.contains('is-failed')).toBe(false);
  });

  it('keeps End of Part after the last row when the part has only sketches and work features', () => {
    show({ features: [f('Sketch1', 'sketch'), f('Plane1', 'workPlane')] });
    expect(rowsText().slice(-3)).toEqual(['Construction', 'Plane1', 'End of Part']);
  });

  it('hides End of Part with the Features folder closed, and shows it again when opened', () => {
    show({ features: [f('E1', 'extrude'), f('E2', 'extrude')], marker: 1 });
    click(folder('Features'));
    expect(rowsText()).not.toContain('End of Part');
    expect(row('E1')).toBeNull();
    click(folder('Features'));
    expect(rowsText().slice(-3)).toEqual(['E1', 'End of Part', 'E2']);
  });

  it('marks the feature being edited and the one selected', () => {
    show({
      features: [f('E1', 'extrude'), f('S1', 'sketch'), f('E2', 'extrude')],
      command: { ...running, kind: 'extrude', draft: f('E1', 'extrude'), editId: 'E1' },
      featureSel: 'E2',
    });
    expect(row('E1').className).toContain('is-editing');
    expect(row('E2').className).toContain('is-selected');
    change(() => useStore.setState({ command: null, editSketchId: 'S1', mode: 'sketch' }));
    expect(row('S1').className).toContain('is-editing');
    expect(row('E1').className).not.toContain('is-editing');
  });

  it('strikes a suppressed feature through', () => {
    show({ features: [f('E1', 'extrude', { suppressed: true })] });
    expect(row('E1').className).toContain('is-suppressed');
  });

  it('selects on a click, clears on a second, and a double click asks to edit', () => {
    show({ features: [f('E1', 'extrude'), f('E2', 'extrude')], marker: 1 });
    click(row('E1'));
    expect(st().featureSel).toBe('E1');
    click(row('E1'));
    expect(st().featureSel).toBeNull();
    // a rolled-back feature is edited from the browser too, in the command of its kind
    doubleClick(row('E2'));
    expect(st().featureSel).toBe('E2');
    expect(st().command).toMatchObject({ kind: 'extrude', editId: 'E2' });
  });

  it.each(FEATURE_TYPES)('gives a %s an eye button only when it is drawn-only', (type) => {
    show({ features: [f('x', type)] });
    const eye = row('x').querySelector<HTMLButtonElement>('.eye-btn');
    expect(eye !== null).toBe((HIDEABLE_TYPES as readonly string[]).includes(type));
    if (!eye) return;
    expect(eye.title).toBe('Toggle visibility');
    click(eye);
    expect(st().features[0]).toMatchObject({ hidden: true });
    expect(st()).toMatchObject({ past: [], dirty: false, featureSel: null });
  });

  it('shows the starting hint of the environment and no End of Part in an empty part', () => {
    const el = show();
    expect(el.querySelector('.browser-hint')?.textContent).toBe(
      'Start with Start 2D Sketch (S), pick a plane, draw a profile, then Extrude (E).',
    );
    expect(rowsText()).not.toContain('End of Part');
    change(() => useStore.setState({ env: 'sheet' }));
    expect(el.querySelector('.browser-hint')?.textContent).toBe(
      'Start with Start 2D Sketch (S), pick a plane, draw a profile, then Face to make the sheet.',
    );
    // the form environment has neither sketches nor Extrude: its shapes come from the Form tab
    change(() => useStore.setState({ env: 'form' }));
    expect(el.querySelector('.browser-hint')?.textContent).toBe(
      'Pick a shape on the Form tab, shape its cage, then Finish Form.',
    );
  });
});

describe('the feature menu', () => {
  it.each<[string, Partial<StoreState>, string[]]>([
    ['at rest', {}, ['Edit', 'Rename', 'Move End of Part Here', 'Suppress', '-', 'Delete']],
    [
      'while a command runs',
      { command: running },
      ['Edit', 'Rename', 'Move End of Part Here (off)', 'Suppress', '-', 'Delete'],
    ],
  ])('%s offers its entries', (_name, patch, want) => {
    show({ features: [f('E1', 'extrude'), f('E2', 'extrude')], ...patch });
    rightClick(row('E1'));
    expect(menuEntries()).toEqual(want);
    expect(menuItem('Delete').className).toContain('danger');
  });

  it.each<[FeatureType, string]>([
    ['sketch', 'Suppress'],
    ['workPlane', 'Suppress'],
    ['fillet', 'Suppress'],
  ])('offers the same entries for a %s', (type, suppress) => {
    show({ features: [f('x', type)] });
    rightClick(row('x'));
    expect(menuEntries()).toEqual(['Edit', 'Rename', 'Move End of Part Here', suppress, '-', 'Delete']);
  });

  it('unsuppresses a suppressed feature, as one undo step, and closes', () => {
    show({ features: [f('E1', 'extrude', { suppressed: true })] });
    rightClick(row('E1'), 40, 60);
    const menu = document.querySelector<HTMLElement>('.ctx-menu')!;
    expect([menu.style.left, menu.style.top]).toEqual(['40px', '60px']);
    click(menuItem('Unsuppress'));
    expect(st().features[0].suppressed).toBe(false);
    expect(st().past).toHaveLength(1);
    expect(menuEntries()).toEqual([]);
  });

  it('moves End of Part to the feature', () => {
    show({ features: [f('E1', 'extrude'), f('E2', 'extrude'), f('E3', 'extrude')] });
    rightClick(row('E2'));
    click(menuItem('Move End of Part Here'));
    expect(st().marker).toBe(1);
    expect(rowsText().slice(-4)).toEqual(['E1', 'End of Part', 'E2', 'E3']);
  });

  it('deletes from the menu without a message, and a click in the browser closes the menu', () => {
    show({ features: [f('E1', 'extrude'), f('E2', 'extrude')] });
    rightClick(row('E1'));
    click(view.el.querySelector('.browser-title')!);
    expect(menuEntries()).toEqual([]);
    rightClick(row('E1'));
    click(menuItem('Delete'));
    expect(st().features.map((g) => g.id)).toEqual(['E2']);
    expect(st().message).toBeNull();
  });

  it('does nothing when its feature has gone meanwhile', () => {
    show({ features: [f('E1', 'extrude'), f('E2', 'extrude')] });
    rightClick(row('E1'));
    change(() => useStore.setState({ features: [f('E2', 'extrude')] }));
    expect(menuEntries()).toEqual([]);
  });
});

describe('renaming in place', () => {
  function startRename(id: string): HTMLInputElement {
    rightClick(row(id));
    click(menuItem('Rename'));
    const input = row(id).querySelector<HTMLInputElement>('input')!;
    expect(document.activeElement).toBe(input);
    return input;
  }

  it('renames on Enter as one undo step', () => {
    show({ features: [f('Extrusion1', 'extrude')] });
    const input = startRename('Extrusion1');
    expect(input.value).toBe('Extrusion1');
    typeInto(input, 'Base plate');
    key(input, 'Enter');
    expect(st().features[0].name).toBe('Base plate');
    expect(st().past).toHaveLength(1);
    expect(row('Extrusion1').querySelector('input')).toBeNull();
    expect(row('Extrusion1').textContent).toBe('Base plate');
  });

  it.each<[string, (input: HTMLInputElement) => void]>([
    ['Enter on an empty name', (input) => (typeInto(input, ''), key(input, 'Enter'))],
    ['Escape', (input) => (typeInto(input, 'Other'), key(input, 'Escape'))],
    ['leaving the field', (input) => (typeInto(input, 'Other'), change(() => input.blur()))],
  ])('keeps the name on %s', (_name, end) => {
    show({ features: [f('Extrusion1', 'extrude')] });
    end(startRename('Extrusion1'));
    expect(st().features[0].name).toBe('Extrusion1');
    expect(st().past).toEqual([]);
    expect(row('Extrusion1').querySelector('input')).toBeNull();
  });

  it('keeps the keys typed in the field from the shortcuts', () => {
    const reached: string[] = [];
    const listen = (e: KeyboardEvent) => reached.push(e.key);
    window.addEventListener('keydown', listen);
    try {
      show({ features: [f('Extrusion1', 'extrude')] });
      const input = startRename('Extrusion1');
      key(input, 'e');
      key(input, 'Delete');
      key(input, 'Escape');
    } finally {
      window.removeEventListener('keydown', listen);
    }
    expect(reached).toEqual([]);
  });
});

describe('settings, origin and bodies', () => {
  it('counts the bodies of the result beside the title', () => {
    show({ features: [f('E1', 'extrude')] });
    expect(view.el.querySelector('.browser-title')?.textContent).toBe('Model');
    change(() => useStore.setState({ result: result([body()]) }));
    expect(view.el.querySelector('.browser-title')?.textContent).toBe('Model1 body');
    change(() => useStore.setState({ result: result([body(), body()]) }));
    expect(view.el.querySelector('.browser-count')?.textContent).toBe('2 bodies');
  });

  it('shows the units, the design kind and the material, and opens the settings from the units', () => {
    show({ units: 'in', env: 'sheet', material: 'Aluminium 6061' });
    click(folder('Document Settings'));
    expect(rowsText().slice(1, 4)).toEqual(['Units: inch, lb', 'Sheet Metal Design', 'Material: Aluminium 6061']);
    click(view.el.querySelector('[title="Click to change the units"]')!);
    expect(st().dialog).toBe('docSettings');
    change(() => useStore.setState({ units: 'mm', env: 'model', command: running }));
    expect(rowsText().slice(1, 3)).toEqual(['Units: mm, g', 'Part Design']);
    click(view.el.querySelector('[title="Material - set it in the Physical panel on the right"]')!);
    expect(st()).toMatchObject({ panel: 'props', command: null });
  });

  it('shows and hides the origin planes from the folder eye, closed at first', () => {
    show();
    expect(rowsText()).not.toContain('XY Plane');
    const eye = folder('Origin').querySelector<HTMLButtonElement>('.eye-btn')!;
    expect(eye.title).toBe('Show planes');
    click(eye);
    expect(st().showOriginPlanes).toBe(true);
    expect(eye.title).toBe('Hide planes');
    expect(rowsText()).not.toContain('XY Plane'); // the eye does not open the folder
    click(folder('Origin'));
    expect(rowsText()).toEqual(expect.arrayContaining(['XY Plane', 'XZ Plane', 'YZ Plane']));
  });

  it('hides the Bodies folder without bodies, and lists bodies with their eye buttons', () => {
    show({ features: [f('E1', 'extrude')], result: result([]) });
    expect(folder('Bodies')).toBeNull();
    change(() => useStore.setState({ result: result([body(), body({ surface: true })]) }));
    expect(rowsText().slice(0, 6)).toEqual([
      'Document Settings',
      'Origin',
      'Bodies',
      'Body 1',
      'Body 2 (surface)',
      'Features',
    ]);
    const b2 = view.el.querySelector<HTMLElement>('[data-body="1"]')!;
    click(b2.querySelector('.eye-btn')!);
    expect(st().hiddenBodies).toEqual([1]);
    expect(b2.className).toContain('is-rolledBack');
    expect(b2.querySelector<HTMLElement>('.eye-btn')!.title).toBe('Show');
    const showAll = folder('Bodies').querySelector<HTMLButtonElement>('.eye-btn')!;
    expect(showAll.title).toBe('Show all bodies');
    click(showAll);
    expect(st().hiddenBodies).toEqual([]);
    expect(folder('Bodies').querySelector('.eye-btn')).toBeNull();
  });

  it.each<[string, Partial<StoreState>, string[]]>([
    ['a shown body', {}, ['Hide', 'Move Body']],
    ['a hidden body', { hiddenBodies: [0] }, ['Show', 'Move Body', 'Show All Bodies']],
    ['a body while a command runs', { command: running }, ['Hide', 'Move Body (off)']],
  ])('offers the entries for %s', (_name, patch, want) => {
    show({ features: [f('E1', 'extrude')], result: result([body()]), ...patch });
    rightClick(view.el.querySelector('[data-body="0"]')!);
    expect(menuEntries()).toEqual(want);
  });

  it('starts Move Body on the body whose menu it was chosen from', () => {
    show({ features: [f('E1', 'extrude')], result: result([body(), body()]) });
    rightClick(view.el.querySelector('[data-body="1"]')!);
    click(menuItem('Move Body'));
    expect(st().command?.kind).toBe('moveBody');
    expect(st().command?.draft).toMatchObject({ type: 'moveBody', body: 1 });
    expect(st().message).toBeNull();
  });

  it.each<[string, string, boolean]>([
    ['Sketches', 'sketches', true],
    ['Construction', 'workFeatures', true],
  ])('flips the view flag of the %s folder from its eye', (title, flag, startsShown) => {
    show({ features: [f('S1', 'sketch'), f('W1', 'workPlane')] });
    const eye = folder(title).querySelector<HTMLButtonElement>('.eye-btn')!;
    const noun = title === 'Sketches' ? 'sketches' : 'work features';
    expect(eye.title).toBe(startsShown ? `Hide all ${noun}` : `Show ${noun}`);
    click(eye);
    expect(st().view[flag as 'sketches']).toBe(!startsShown);
    expect(eye.title).toBe(`Show ${noun}`);
    expect(folder('Features')).toBeNull();
  });
});
