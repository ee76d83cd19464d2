// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useStore } from '../../model/store';
import { withEnvironments } from '../../model/testing/environments';
import { resetStore } from '../../model/testing/storeFixtures';
import { sketchEnvironment } from '../../sketch/editor/environment';
import type { Feature, SketchFeature } from '../../model/types';
import { mount, unmountAll } from '../../widgets/testing/dom';
import { DrivePanel } from './DrivePanel';

const st = () => useStore.getState();
// a slider o→a driven by its length, jammed by a rod a→b to the fixed b
const slider = (id: string, jam: boolean): SketchFeature =>
  ({
    id,
    name: id === 's1' ? 'Crank' : 'Other',
    type: 'sketch',
    plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
    sketch: {
      points: [
        { id: 'o', x: 0, y: 0, fixed: true },
        { id: 'a', x: 10, y: 0 },
        { id: 'b', x: 30, y: 0, fixed: true },
      ],
      entities: [
        { id: 'l1', kind: 'line', p1: 'o', p2: 'a' },
        { id: 'l2', kind: 'line', p1: 'a', p2: 'b' },
      ],
      constraints: [
        { id: 'h', kind: 'horizontal', refs: ['l1'] },
        { id: 'len', kind: 'distance', refs: ['o', 'a'], value: 10 },
        ...(jam ? [{ id: 'rod', kind: 'distance' as const, refs: ['a', 'b'], value: 20 }] : []),
      ],
    },
    geom: [],
    regions: [],
  }) as unknown as SketchFeature;
const body = { volume: 1, area: 1, cog: [0, 0, 0], bbox: [0, 0, 0, 1, 1, 1] };
const select = (host: HTMLElement, label: string) =>
  [...host.querySelectorAll('label')].find((l) => l.textContent?.startsWith(label))!.querySelector('select')!;
const choose = (el: HTMLSelectElement, value: string) =>
  act(() => {
    el.value = value;
    el.dispatchEvent(new Event('change', { bubbles: true }));
  });

// the sketch environment solves the poses, as in the workbench
let unregister = (): void => {};
beforeEach(() => {
  resetStore();
  unregister = withEnvironments(sketchEnvironment);
  vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'cancelAnimationFrame', 'performance'] });
});
afterEach(() => {
  unmountAll();
  unregister();
  vi.useRealTimers();
});

describe('DrivePanel', () => {
  it('asks for a driving dimension when there is none', () => {
    const host = mount(<DrivePanel />);
    expect(host.textContent).toContain('Add a driving dimension (e.g. the crank angle) to a mechanism sketch first.');
  });

  it('lists dimensions and link choices, and stores links for the chosen sketch only', () => {
    useStore.setState({
      features: [slider('s1', false), slider('s2', false)] as Feature[],
      result: { features: [], bodies: [body, body], meshes: [] },
      motion: { sketch: 's2', links: [{ body: 0, ref: 'a', kind: 'point' }] },
    });
    const host = mount(<DrivePanel />);
    expect([...select(host, 'Dimension').options].map((o) => o.textContent)).toEqual([
      'Crank · distance = 10 mm',
      'Other · distance = 10 mm',
    ]);
    expect([...host.querySelectorAll('input')].map((i) => i.value)).toEqual(['10', '20', '120', '2']);
    // the motion belongs to the other sketch: every body is Fixed here
    expect(select(host, 'Body 1').value).toBe('fixed');
    expect([...select(host, 'Body 1').options].map((o) => o.textContent)).toEqual([
      'Fixed',
      'Line 1 (10.0 mm)',
      'Line 2 (20.0 mm)',
      'Point 1 (0, 0)',
      'Point 2 (10, 0)',
      'Point 3 (30, 0)',
    ]);
    choose(select(host, 'Body 2'), 'line:l2');
    expect(st().motion).toEqual({ sketch: 's1', links: [{ body: 1, ref: 'l2', kind: 'line' }] });
  });

  it('plays to the end without touching the features or the undo history', () => {
    const features = [slider('s1', false)] as Feature[];
    useStore.setState({ features, result: { features: [], bodies: [body], meshes: [] } });
    const host = mount(<DrivePanel />);
    const past = st().past;
    act(() => host.querySelector<HTMLButtonElement>('[title="Forward"]')!.click());
    act(() => vi.advanceTimersByTime(5000));
    expect(host.querySelector('[role="progressbar"]')!.getAttribute('aria-valuenow')).toBe('100');
    expect([st().features, st().past, st().message]).toEqual([features, past, null]);
    act(() => host.querySelector<HTMLButtonElement>('[title="Back to start"]')!.click());
    expect(host.querySelector('[role="progressbar"]')!.getAttribute('aria-valuenow')).toBe('0');
  });

  it('stops with a message where the sketch cannot follow', () => {
    useStore.setState({
      features: [slider('s1', true)] as Feature[],
      result: { features: [], bodies: [body], meshes: [] },
    });
    const host = mount(<DrivePanel />);
    act(() => host.querySelector<HTMLButtonElement>('[title="Forward"]')!.click());
    act(() => vi.advanceTimersByTime(100));
    expect(st().message).toEqual({ text: 'Drive stopped: the mechanism cannot move further', level: 'error' });
  });
});
