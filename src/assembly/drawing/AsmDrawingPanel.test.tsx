// The assembly's cards in the drawing's side panel: the selected balloon's card and its Delete, and
// a joint's field driving the joint as one assembly undo step that the card's Undo takes back.
// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { blankSheet } from '../../drawing/actions';
import { useDrawing } from '../../drawing/store';
import { click, mount, typeInto, unmountAll } from '../../widgets/testing/dom';
import { useStore } from '../../model/store';
import { emptyAsm, useAsm } from '../state';
import type { AsmDoc } from '../types';
import { AsmDrawingPanel } from './AsmDrawingPanel';
import { installAsmDrawing } from './hooks';

const I = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
const origin = (occ: string) => ({
  occ,
  o: [0, 0, 0] as [number, number, number],
  z: [0, 0, 1] as [number, number, number],
  x: [1, 0, 0] as [number, number, number],
});
const doc: AsmDoc = {
  components: [
    { id: 'c1', name: 'Plate', part: { features: [] } },
    { id: 'c2', name: 'Arm', part: { features: [] } },
  ],
  occurrences: [
    { id: 'o1', comp: 'c1', name: 'Plate:1', T: I, grounded: true },
    { id: 'o2', comp: 'c2', name: 'Arm:1', T: I },
  ],
  joints: [
    {
      id: 'j1',
      name: 'Revolute1',
      type: 'revolute',
      a: origin('o2'),
      b: origin('o1'),
      offset: [0, 0, 0],
      angle: 0,
      values: [0],
    },
  ],
};
const store0 = useStore.getState();
let uninstall = () => {};

beforeEach(() => {
  uninstall = installAsmDrawing();
  useStore.setState({ ...store0, env: 'drawing' }, true);
  useAsm.setState({ ...emptyAsm(), doc });
  const sheet = {
    ...blankSheet(1),
    balloons: [
      { id: 'b1', view: 'v1', occ: 'o2', p: [0, 0, 0] as [number, number, number], off: [12, -12] as [number, number] },
    ],
  };
  useDrawing.setState({ sheets: [sheet], active: 0, selected: null });
});
afterEach(() => {
  unmountAll();
  uninstall();
  useAsm.setState(emptyAsm(), true);
});

const button = (host: HTMLElement, title: string) => host.querySelector<HTMLButtonElement>(`button[title="${title}"]`)!;

describe('the assembly cards of a drawing', () => {
  it('show the selected balloon with its item number and part, and delete it', () => {
    useDrawing.setState({ selected: 'b1' });
    const host = mount(<AsmDrawingPanel />);
    const card = host.querySelector('[data-testid="asm-drawing-selection"]')!;
    expect(card.querySelector('.drawing-card-head')!.textContent).toBe('Balloon 2 Arm:1');
    expect(card.textContent).toContain('its leader stays on the part, also when the part moves.');
    click([...card.querySelectorAll('button')].find((b) => b.textContent === 'Delete')!);
    expect(useDrawing.getState().sheets[0].balloons).toEqual([]);
    expect(host.querySelector('[data-testid="asm-drawing-selection"]')).toBeNull();
  });

  it('drive a joint from its field as one assembly undo step, taken back by the Undo button', () => {
    const host = mount(<AsmDrawingPanel />);
    expect(host.querySelector('.drawing-sub')!.textContent).toBe('Revolute1 · Revolute');
    expect(button(host, 'Undo the last assembly change').disabled).toBe(true);
    const field = host.querySelector<HTMLInputElement>('input[aria-label="Rotation"]')!;
    typeInto(field, '6');
    typeInto(field, '60');
    expect(useAsm.getState().doc!.joints[0].values).toEqual([60]);
    expect(useAsm.getState().past).toHaveLength(1);
    click(button(host, 'Undo the last assembly change'));
    expect(useAsm.getState().doc!.joints[0].values).toEqual([0]);
    expect(button(host, 'Redo the assembly change').disabled).toBe(false);
  });

  it.each([
    [[], null],
    [['c2'], 'Update 1 changed part'],
    [['c1', 'c2'], 'Update 2 changed parts'],
  ])('offer to update the outdated linked parts %j', (outdated, label) => {
    useAsm.setState({ outdated });
    const host = mount(<AsmDrawingPanel />);
    const update = [...host.querySelectorAll('button')].find((b) => b.textContent!.startsWith('Update'));
    expect(update?.textContent ?? null).toBe(label);
  });

  it('are not shown while a component is edited in place', () => {
    useAsm.setState({ editing: 'c1' });
    expect(mount(<AsmDrawingPanel />).innerHTML).toBe('');
  });
});
