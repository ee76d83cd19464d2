// The sketch tab: every tool of the sketch editor on it once, in its panel and order, with its
// key; the constraints as icons that keep their labels; and the split buttons showing the variant
// used last, whether it came from the drop-down or from the tool's key, across tab switches.
// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import type { SketchTool } from '../../model/session';
import { click, mount, unmountAll } from '../../widgets/testing/dom';
import { Ribbon } from '../../components/Ribbon';
import type { Btn } from '../../widgets/Panel';
import { SKETCH } from './sketchTab';
import { forgetVariants } from '../../widgets/splitMemory';
import { formEnvironment } from '../../form/environment';
import { partEnvironment } from '../../part/environment';
import { sketchEnvironment } from '../editor/environment';
import { withEnvironments } from '../../model/testing/environments';

/** A panel's buttons in order, a split button counted as its variants. */
const buttonsOf = (title: string): Btn[] =>
  SKETCH.find((p) => p.title === title)!
    .cols.flatMap((c) => (Array.isArray(c) ? c : [c]))
    .flatMap((b) => b.menu ?? [b]);

describe('the sketch tab layout', () => {
  it.each<[string, string[]]>([
    [
      'Create',
      [
        'Line',
        'Center Point Circle',
        'Tangent Circle',
        'Ellipse',
        'Three Point Arc',
        'Tangent Arc',
        'Center Point Arc',
        'Two Point Rectangle',
        'Three Point Rectangle',
        'Two Point Center Rectangle',
        'Slot',
        'Spline',
        'Point',
        'Fillet',
        'Chamfer',
        'Text',
        'Project Geometry',
      ],
    ],
    ['Modify', ['Move', 'Copy', 'Rotate', 'Trim', 'Extend', 'Split', 'Scale', 'Stretch', 'Offset']],
    ['Pattern', ['Rectangular', 'Circular', 'Mirror']],
    [
      'Constrain',
      [
        'Dimension',
        'Auto Constrain',
        'Drive',
        'Driven Dim.',
        'Coincident',
        'Collinear',
        'Concentric',
        'Fix',
        'Parallel',
        'Perpendicular',
        'Horizontal',
        'Vertical',
        'Tangent',
        'Smooth (G2)',
        'Symmetric',
        'Equal',
        'Midpoint',
        'Show Constraints',
      ],
    ],
    ['Format', ['Construction', 'Centerline', 'Center Point']],
    ['Inspect', ['Measure']],
    ['Exit', ['Finish Sketch']],
  ])('%s holds its tools in order', (title, labels) => {
    expect(buttonsOf(title).map((b) => b.label)).toEqual(labels);
  });

  it('has these panels and no tool twice', () => {
    expect(SKETCH.map((p) => p.title)).toEqual([
      'Create',
      'Modify',
      'Pattern',
      'Constrain',
      'Format',
      'Inspect',
      'Exit',
    ]);
    const actions = SKETCH.flatMap((p) => buttonsOf(p.title).map((b) => b.action));
    expect(new Set(actions).size).toBe(actions.length);
  });

  it('shows each tool key on its button and no other key', () => {
    const keyed = SKETCH.flatMap((p) => buttonsOf(p.title))
      .filter((b) => b.key)
      .map((b) => [b.label, b.key]);
    expect(keyed).toEqual([
      ['Line', 'L'],
      ['Center Point Circle', 'C'],
      ['Three Point Arc', 'A'],
      ['Two Point Rectangle', 'R'],
      ['Point', 'P'],
      ['Text', 'T'],
      ['Move', 'M'],
      ['Trim', 'X'],
      ['Offset', 'O'],
      ['Dimension', 'D'],
    ]);
  });
});

describe('the sketch tab on the ribbon', () => {
  let host: HTMLElement;
  const st = () => useStore.getState();
  const mainOf = (arrowTitle: string) =>
    host.querySelector(`.rb-arrow[title="${arrowTitle} options"]`)!.previousElementSibling as HTMLButtonElement;
  const arrowOf = (label: string) => host.querySelector<HTMLButtonElement>(`.rb-arrow[title="${label} options"]`);
  const button = (label: string) =>
    [...host.querySelectorAll<HTMLButtonElement>('.rb-btn')].find((b) => b.textContent === label);
  const tab = (label: string) =>
    [...host.querySelectorAll<HTMLElement>('.rb-tab')].find((t) => t.textContent === label)!;
  const choose = (shown: string, variant: string) => {
    click(arrowOf(shown)!);
    const entry = [...document.querySelectorAll<HTMLButtonElement>('.rb-drop .menu-item')].find(
      (e) => e.textContent === variant,
    );
    click(entry!);
  };

  // the sketch's tab stands on the part's; the 3D Model tab shown first holds the form's way in
  let stop = () => {};
  beforeEach(() => {
    resetStore();
    forgetVariants();
    stop = withEnvironments(sketchEnvironment, formEnvironment, partEnvironment);
    host = mount(<Ribbon />);
    act(() => useStore.setState({ mode: 'sketch', sketchTool: 'line' }));
  });
  afterEach(() => {
    unmountAll();
    stop();
  });

  it.each<[string, string, SketchTool]>([
    ['Center Point Circle', 'Ellipse', 'ellipse'],
    ['Three Point Arc', 'Center Point Arc', 'arcCenter'],
    ['Two Point Rectangle', 'Two Point Center Rectangle', 'rectCenter'],
    ['Fillet', 'Chamfer', 'sketchChamfer'],
  ])('the %s split button shows %s once chosen, and runs it', (first, variant, tool) => {
    choose(first, variant);
    expect(st().sketchTool).toBe(tool);
    expect(arrowOf(first)).toBeNull();
    expect(mainOf(variant).textContent).toBe(variant);
    expect(mainOf(variant).classList.contains('active')).toBe(true);
    act(() => st().setSketchTool('line'));
    click(mainOf(variant));
    expect(st().sketchTool).toBe(tool);
  });

  it('keeps the variant across tab switches and a closed and reopened sketch', () => {
    choose('Three Point Arc', 'Tangent Arc');
    click(tab('3D Model'));
    click(tab('Sketch'));
    expect(mainOf('Tangent Arc').textContent).toBe('Tangent Arc');
    act(() => useStore.setState({ mode: 'model' }));
    act(() => useStore.setState({ mode: 'sketch' }));
    expect(mainOf('Tangent Arc').textContent).toBe('Tangent Arc');
  });

  it('a tool taken up by its key counts as used: the split shows it, the others keep theirs', () => {
    choose('Center Point Circle', 'Tangent Circle');
    act(() => st().setSketchTool('rect3'));
    expect(mainOf('Three Point Rectangle').textContent).toBe('Three Point Rectangle');
    expect(mainOf('Tangent Circle').textContent).toBe('Tangent Circle');
    act(() => st().setSketchTool('circle'));
    expect(mainOf('Center Point Circle').textContent).toBe('Center Point Circle');
  });

  it('draws the constraints as icons that keep their labels for the tooltip and assistive technology', () => {
    const icons = [...host.querySelectorAll<HTMLButtonElement>('.rb-btn.rb-icon')].map((b) => b.textContent);
    expect(icons).toEqual(
      buttonsOf('Constrain')
        .slice(4)
        .map((b) => b.label),
    );
    expect(button('Smooth (G2)')!.querySelector('.rb-label')).not.toBeNull();
    expect(button('Auto Constrain')!.classList.contains('rb-icon')).toBe(false);
  });
});
