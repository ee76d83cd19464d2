// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import type { FeatureOf, LenUnit } from '../../model/types';
import { hole, sketchOf } from '../../viewport/testing/ruleFeatures';
import { click, settle, typeInto, unmountAll } from '../../widgets/testing/dom';
import { openDialog } from '../testing/dialogKit';
import { NO_POINT_SKETCH } from './HoleRows';

type Hole = FeatureOf<'hole'>;

const pointSketch = (id: string) =>
  sketchOf(id, [
    { id: 'p1', k: 'point', a: [1, 2] },
    { id: 'p2', k: 'point', a: [5, 2] },
  ]);

function openHole(units: LenUnit, patch: Partial<Hole> = {}) {
  settle(() => useStore.setState({ units }));
  return openDialog(hole({ positions: [[1, 1, 0]], ...patch }), 'facePoint');
}

beforeEach(() => {
  resetStore();
  useStore.setState({ features: [sketchOf('s1')] });
});
afterEach(unmountAll);

describe('hole placement', () => {
  it('refuses sketch points in a part without point sketches and keeps the clicked centres', () => {
    const d = openHole('mm');
    click(d.button('Sketch points'));
    expect(useStore.getState().message).toMatchObject({ text: NO_POINT_SKETCH, level: 'error' });
    expect(NO_POINT_SKETCH).toBe('No sketch with points - add Point entities in a sketch');
    expect(d.draft<Hole>().sketch).toBeUndefined();
    expect(d.draft<Hole>().positions).toEqual([[1, 1, 0]]);
  });

  it('takes the last point sketch and drops the clicked centres; Click on face removes the sketch', () => {
    settle(() => useStore.setState({ features: [pointSketch('pa'), sketchOf('s1'), pointSketch('pb')] }));
    const d = openHole('mm');
    click(d.button('Sketch points'));
    expect(d.draft<Hole>()).toMatchObject({ sketch: 'pb', positions: [] });
    expect([...d.select('Sketch')!.options].map((o) => o.value)).toEqual(['pa', 'pb']);
    click(d.button('Click on face'));
    expect(d.draft<Hole>().sketch).toBeUndefined();
  });
});

describe('tapped holes', () => {
  it.each([
    ['mm', 'M6x1-6H', 5, '5'],
    ['in', '1/4-20 UNC-2B', 0.201 * 25.4, '0.201'],
  ] as const)('in a %s document Tapped gives %s with its tap drill', (units, name, drill, shown) => {
    const d = openHole(units);
    click(d.choice('Tap type', 'Tapped'));
    const h = d.draft<Hole>();
    expect(h.tap).toMatchObject({ designation: name, length: 0, modeled: false });
    expect(h.diameter).toBeCloseTo(drill, 9);
    expect(d.input('Tap drill Ø').value).toBe(shown);
    expect(d.host.querySelector('.chips')).toBeNull();
    click(d.choice('Tap type', 'Simple'));
    expect(d.draft<Hole>().tap).toBeUndefined();
  });

  it("shows the hole's depth as thread depth while the tap threads the whole hole; typing it stores nothing", () => {
    const d = openHole('mm', { depth: 12 });
    click(d.choice('Tap type', 'Tapped'));
    expect(d.input('Thread depth').value).toBe('12');
    expect(d.text()).toContain('= the hole depth · M6x1-6H');
    typeInto(d.input('Thread depth'), '12');
    expect(d.draft<Hole>().tap!.length).toBe(0);
    typeInto(d.input('Thread depth'), '8');
    expect(d.draft<Hole>().tap!.length).toBe(8);
    expect(d.text()).not.toContain('= the hole depth');
  });

  it('a new thread keeps the thread depth and the modelled flag and sets the tap drill', () => {
    const d = openHole('mm');
    click(d.choice('Tap type', 'Tapped'));
    typeInto(d.input('Thread depth'), '7');
    click(d.toggle('Modeled (real helix, slower)'));
    const size = d.select('Size')!;
    settle(() => {
      size.value = 'M8';
      size.dispatchEvent(new Event('change', { bubbles: true }));
    });
    const h = d.draft<Hole>();
    expect(h.tap).toMatchObject({ size: 'M8', designation: 'M8x1.25-6H', length: 7, modeled: true });
    expect(h.diameter).toBe(6.8);
  });
});

describe('screw presets', () => {
  it('offers metric chips that set every size at once', () => {
    const d = openHole('mm', { holeType: 'counterbore' });
    expect([...d.host.querySelectorAll('.chip')].map((c) => c.textContent)).toEqual([
      'M3',
      'M4',
      'M5',
      'M6',
      'M8',
      'M10',
    ]);
    click(d.button('M8'));
    expect(d.draft<Hole>()).toMatchObject({ diameter: 9, cbDiameter: 15, cbDepth: 8.6, csDiameter: 16.4, csAngle: 90 });
  });

  it('offers inch cap-screw chips with their tooltips in an inch document', () => {
    const d = openHole('in');
    const chips = [...d.host.querySelectorAll<HTMLButtonElement>('.chip')];
    expect(chips.map((c) => c.textContent)).toEqual(['#4', '#6', '#8', '#10', '1/4', '5/16', '3/8', '1/2']);
    expect(chips[4].title).toBe('1/4 socket head cap screw (normal fit)');
    click(chips[4]);
    const h = d.draft<Hole>();
    expect(h.diameter).toBeCloseTo(6.7564, 9);
    expect(h.cbDiameter).toBeCloseTo(11.1252, 9);
    expect(h.cbDepth).toBeCloseTo(6.35, 9);
    expect(h.csDiameter).toBeCloseTo(13.4874, 9);
    expect(h.csAngle).toBe(82);
  });
});
