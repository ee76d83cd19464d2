// The ribbon's panel: a split button's drop-down runs a variant and closes, the variant picked
// last shows unless the split button is fixed, and a registry button whose state lives in an
// environment's own store lights up as that store changes.
// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { addActions } from '../model/actions';
import { resetStore } from '../model/testing/storeFixtures';
import { actionBtn, Panel } from './Panel';
import type { Btn } from './ribbon';
import { forgetVariants } from './splitMemory';
import { click, mount, unmountAll } from './testing/dom';

let host: HTMLElement;
const button = (label: string) =>
  [...host.querySelectorAll<HTMLButtonElement>('.rb-btn')].find((b) => b.textContent === label)!;

beforeEach(() => {
  resetStore();
  forgetVariants();
});
afterEach(() => unmountAll());

describe('Panel', () => {
  it("a split button's arrow opens its variants; a choice runs it and closes; disabled ones stay shut", () => {
    const ran: string[] = [];
    const variant = (label: string, disabled = false): Btn => ({
      icon: 'rect',
      label,
      disabled,
      run: () => ran.push(label),
    });
    const btn: Btn = { ...variant('Rectangle'), menu: [variant('Two Point'), variant('Three Point', true)] };
    host = mount(<Panel title="Create" cols={[btn]} />);
    expect(host.querySelector('.rb-title')!.textContent).toBe('Create');
    const arrow = host.querySelector<HTMLButtonElement>('.rb-arrow')!;
    expect(arrow.title).toBe('Rectangle options');
    click(arrow);
    const entries = [...document.querySelectorAll<HTMLButtonElement>('.rb-drop .menu-item')];
    expect(entries.map((e) => [e.textContent, e.disabled])).toEqual([
      ['Two Point', false],
      ['Three Point', true],
    ]);
    click(entries[0]!);
    expect(ran).toEqual(['Two Point']);
    expect(document.querySelector('.rb-drop')).toBeNull();
    click(arrow);
    act(() => document.body.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true })));
    expect(document.querySelector('.rb-drop')).toBeNull();
  });

  it('a split button shows the variant picked last, a fixed one keeps its main button', () => {
    const ran: string[] = [];
    const variant = (label: string): Btn => ({ icon: 'rect', label, run: () => ran.push(label) });
    const remembering: Btn = { ...variant('Arc'), menu: [variant('Centre Arc'), variant('Tangent Arc')] };
    const fixed: Btn = { ...variant('Link'), fixed: true, menu: [variant('Rigid Link'), variant('Slider Link')] };
    host = mount(<Panel title="Both" cols={[remembering, fixed]} />);
    const pick = (split: number, label: string) => {
      click(host.querySelectorAll<HTMLButtonElement>('.rb-arrow')[split]!);
      click(
        [...document.querySelectorAll<HTMLButtonElement>('.rb-drop .menu-item')].find((e) => e.textContent === label)!,
      );
    };
    const mains = () => [...host.querySelectorAll('.rb-btn')].map((b) => b.textContent);
    pick(0, 'Tangent Arc');
    pick(1, 'Slider Link');
    expect(mains()).toEqual(['Tangent Arc', 'Link']);
    click(button('Tangent Arc'));
    click(button('Link'));
    expect(ran).toEqual(['Tangent Arc', 'Slider Link', 'Tangent Arc', 'Link']);
  });
});

describe('a button whose state an environment keeps', () => {
  let tool = '';
  const listeners = new Set<() => void>();
  const setTool = (name: string) => {
    tool = name;
    listeners.forEach((l) => l());
  };
  let unregister = () => {};
  beforeEach(() => {
    tool = '';
    const follow = (onChange: () => void) => {
      listeners.add(onChange);
      return () => void listeners.delete(onChange);
    };
    // two tools of an environment whose running tool lives outside the design store
    unregister = addActions(
      [
        ['box', 'Box'],
        ['sphere', 'Sphere'],
      ].map(([name, label]) => ({
        id: `form.${name}`,
        label,
        icon: 'fBox' as const,
        enabled: () => true,
        active: () => name === tool,
        follow,
        perform: () => {
          setTool(name);
          return {};
        },
      })),
    );
  });
  afterEach(() => unregister());

  it("lights up when the environment's state changes, by a click or from elsewhere", () => {
    host = mount(<Panel title="Create" cols={[[actionBtn('form.box'), actionBtn('form.sphere')]]} />);
    const lit = () => [...host.querySelectorAll('.rb-btn.active')].map((b) => b.textContent);
    expect(lit()).toEqual([]);
    click(button('Box'));
    expect(lit()).toEqual(['Box']);
    act(() => setTool('sphere'));
    expect(lit()).toEqual(['Sphere']);
    unmountAll();
    expect(listeners.size).toBe(0);
  });
});
