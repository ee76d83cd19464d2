// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { BodyInfo } from '../../model/report';
import { useStore } from '../../model/store';
import { withEnvironments } from '../../model/testing/environments';
import { resetStore } from '../../model/testing/storeFixtures';
import { sketchEnvironment } from '../../sketch/editor/environment';
import { mount, unmountAll } from '../../widgets/testing/dom';
import { act } from 'react';
import { AnalysisPanel } from './AnalysisPanel';
import { registerEnvironment } from '../../model/input';
import { renderEnvironment } from '../../render/install';
import { panelRoute, PropertyPanel, type RouteInput } from './PropertyPanel';
import { Properties } from './Properties';
import { MeasurePanel } from './MeasurePanel';

const st = () => useStore.getState();
const block: BodyInfo = { volume: 2000, area: 1000, cog: [10, 5, 5], bbox: [0, 0, 0, 20, 10, 10] };
const cells = (host: HTMLElement) =>
  [...host.querySelectorAll('.stat')].map((c) => [...c.children].map((e) => e.textContent).join(' | '));

beforeEach(() => {
  resetStore();
  // a comma-decimal system locale must not reach any readout
  const toLocale = Number.prototype.toLocaleString;
  vi.spyOn(Number.prototype, 'toLocaleString').mockImplementation(function (this: number) {
    return toLocale.call(this, 'de-DE');
  });
});
afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
});

describe('panel routing', () => {
  const base: RouteInput = { command: null, measure: null, panel: 'props' };
  it.each([
    ['at rest', {}, 'props'],
    ['appearance', { panel: 'appearance' }, 'appearance'],
    ['drive over appearance', { panel: 'drive' }, 'drive'],
    ['measurement over drive', { panel: 'drive', measure: { pts: [] } }, 'measure'],
    ['command over measurement', { command: {}, measure: { pts: [] } }, 'command'],
  ] as const)('%s', (_name, patch, route) => {
    expect(panelRoute({ ...base, ...patch })).toBe(route);
  });
});

describe('the panel an environment takes', () => {
  it('draws the appearance browser, embedded, under a panel that asks for it, and the part’s own elsewhere', () => {
    const remove = registerEnvironment(renderEnvironment);
    try {
      const host = mount(<PropertyPanel />);
      const headings = () => [...host.querySelectorAll('h3')].map((h) => h.textContent);
      const atRest = headings();
      act(() => useStore.setState({ env: 'render' }));
      expect(headings()).toEqual(['Render Studio', 'Appearance']);
      expect(host.querySelector('[title="Close"]')).toBeNull();
      act(() => useStore.setState({ env: 'model' }));
      expect(headings()).toEqual(atRest);
      expect(atRest).not.toContain('Render Studio');
    } finally {
      remove();
    }
  });
});

describe('Properties', () => {
  it('reads a part without bodies', () => {
    const host = mount(<Properties />);
    expect(host.querySelector('.pp-aside')!.textContent).toBe('0 bodies');
    expect(cells(host)).toEqual(['Mass | 0.0 g', 'Volume | 0.00 | cm³', 'Area | 0.0 | cm²', 'Size | – | mm (X×Y×Z)']);
  });

  it('follows the material select, the unit and the selection', () => {
    useStore.setState({ result: { features: [], bodies: [block], meshes: [] } });
    const host = mount(<Properties />);
    expect(host.querySelector('.pp-aside')!.textContent).toBe('1 body');
    const select = host.querySelector<HTMLSelectElement>('#material-select')!;
    expect(select.value).toBe('Steel S235');
    expect(select.options[2].textContent).toBe('Aluminium 6061 · 2.7 g/cm³');
    act(() => {
      select.value = 'Aluminium 6061';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(st().material).toBe('Aluminium 6061');
    expect(cells(host)[0]).toBe('Mass | 5.4 g');
    act(() =>
      useStore.setState({
        units: 'in',
        selection: [
          { kind: 'face', label: 'Face 3' },
          { kind: 'region', index: 1 },
          { kind: 'edge', label: 'E' },
        ],
      }),
    );
    expect(cells(host)[3]).toBe('Size | 0.787×0.394×0.394 | in (X×Y×Z)');
    // a long size stays on one line: no break point in it, its length handed to the stylesheet
    const size = host.querySelectorAll<HTMLElement>('.stat')[3]!.querySelector<HTMLElement>('.stat-value')!;
    expect(size.querySelectorAll('wbr')).toHaveLength(0);
    expect(size.style.getPropertyValue('--chars')).toBe(String('0.787×0.394×0.394'.length));
    expect([...host.querySelectorAll('.pp-sel-row')].map((r) => r.textContent)).toEqual([
      'faceFace 3',
      'regionprofile 2',
      'edge',
    ]);
  });

  it('gives its place to the sketch environment’s status card while a sketch is open, and takes it back', () => {
    const unregister = withEnvironments(sketchEnvironment);
    try {
      const host = mount(<Properties />);
      expect(host.querySelector('[aria-label="Physical"]')).not.toBeNull();
      act(() => useStore.setState({ mode: 'sketch', sketch: { points: [], entities: [], constraints: [] } }));
      expect(host.querySelector('[aria-label="Physical"]')).toBeNull();
      expect(host.querySelector('[aria-label="Sketch status"] dl')!.textContent).toBe(
        'Entities0Constraints0StatusFully constrained',
      );
      act(() => useStore.setState({ mode: 'model', sketch: null }));
      expect(host.querySelector('[aria-label="Physical"]')).not.toBeNull();
      expect(host.querySelector('[aria-label="Sketch status"]')).toBeNull();
    } finally {
      unregister();
    }
  });

  it('shows the first material for a name the table lacks', () => {
    useStore.setState({ material: 'Unobtainium' });
    const host = mount(<Properties />);
    expect(host.querySelector<HTMLSelectElement>('#material-select')!.value).toBe('Steel S235');
  });
});

describe('MeasurePanel', () => {
  it('lists the points and ends the measurement with Done', () => {
    useStore.setState({
      measure: {
        pts: [
          { p: [0, 0, 0], label: 'Face 1', normal: [0, 0, 1] },
          { p: [1, 2, 5], label: 'Face 2', normal: [0, 0, -1] },
        ],
      },
    });
    const host = mount(<MeasurePanel />);
    expect(host.querySelector('.pp-aside')!.textContent).toBe('2/2 points');
    expect(host.querySelector('.pp-sel-row')!.textContent).toBe('A0.000, 0.000, 0.000Face 1');
    expect(cells(host)[0]).toBe('Face distance | 5.000 | mm');
    act(() => host.querySelector<HTMLButtonElement>('.accent')!.click());
    expect(st().measure).toBeNull();
  });
});

describe('AnalysisPanel', () => {
  it('starts the draft analysis at 1° in the field and the store, and keeps a typed offset', () => {
    useStore.setState({ analysis: 'draft' });
    const host = mount(<AnalysisPanel />);
    expect(st().sectionOffset).toBe(1);
    expect(host.querySelector('input')!.value).toBe('1');
    act(() => useStore.setState({ analysis: 'section', sectionOffset: 4 }));
    act(() => useStore.setState({ analysis: 'draft' }));
    expect(st().sectionOffset).toBe(4);
    act(() => host.querySelector<HTMLButtonElement>('.pp-close')!.click());
    expect(st().analysis).toBeNull();
  });
});
