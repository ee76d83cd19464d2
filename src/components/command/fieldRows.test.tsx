// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import type { Feature } from '../../model/types';
import { extrude, fillet, revolve, sketchOf } from '../../viewport/testing/ruleFeatures';
import { click, press, settle, typeInto, unmountAll } from '../../widgets/testing/dom';
import { contourFlange, flange, openDialog, patternRect, sheetFace } from '../testing/dialogKit';

beforeEach(() => {
  resetStore();
  useStore.setState({ features: [sketchOf('s1')] });
});
afterEach(unmountAll);

const field = (f: Feature, key: string) => (f as unknown as Record<string, unknown>)[key];

describe('limits of the typed values', () => {
  it.each([
    // [field label, typed, stored field, stored value, marked bad, draft]
    ['Taper angle', '75', 'taper', 60, false, extrude()],
    ['Taper angle', '-75', 'taper', undefined, true, extrude()],
    ['Taper angle', '-60', 'taper', -60, false, extrude()],
    ['Angle', '400', 'angle', 360, false, revolve({ angle: 90 })],
    ['Angle', '0', 'angle', 90, true, revolve({ angle: 90 })],
    ['Count', '2.6', 'count1', 3, false, patternRect()],
    ['Count', '0.5', 'count1', 2, true, patternRect()],
    ['Distance', '1/0', 'distance', 10, true, extrude()],
    ['Distance', '0', 'distance', 10, true, extrude()],
    ['Radius', '0', 'radius', 1, true, fillet()],
  ] as const)('%s typed "%s" leaves %s = %s (bad: %s)', (label, typed, key, stored, bad, draft) => {
    const d = openDialog(draft, 'none');
    const input = d.inputs(label)[0];
    typeInto(input, typed);
    expect(field(d.draft(), key)).toBe(stored);
    expect(input.parentElement!.classList.contains('bad')).toBe(bad);
  });

  it('an extrusion taper of 75 shows the 60 it stored once the value comes back', () => {
    const d = openDialog(extrude(), 'none');
    typeInto(d.input('Taper angle'), '75');
    expect(d.input('Taper angle').value).toBe('60');
  });
});

describe('sheet-metal fields take only what the sheet can be built with', () => {
  it.each([
    // [field label, typed, stored field, stored value, marked bad, draft]
    ['K-factor', '1.5', 'kFactor', 0.44, true, sheetFace()],
    ['K-factor', '-0.1', 'kFactor', 0.44, true, sheetFace()],
    ['K-factor', '1', 'kFactor', 1, false, sheetFace()],
    ['K-factor', '0', 'kFactor', 0, false, sheetFace()],
    ['Thickness', '0.005', 'thickness', 2, true, sheetFace()],
    ['K-factor', '1.5', 'kFactor', 0.44, true, contourFlange()],
    ['K-factor', '0.5', 'kFactor', 0.5, false, contourFlange()],
    ['Width', '0.005', 'width', 50, true, contourFlange()],
    ['Bend radius', '-1', 'bendRadius', 2, true, contourFlange()],
    ['Angle', '400', 'angle', 90, true, flange()],
    ['Angle', '-360', 'angle', -360, false, flange()],
    ['Distance', '0.001', 'length', 10, true, flange()],
  ] as const)('%s typed "%s" leaves %s = %s (bad: %s)', (label, typed, key, stored, bad, draft) => {
    const d = openDialog(draft, 'none');
    const input = d.input(label);
    typeInto(input, typed);
    expect(field(d.draft(), key)).toBe(stored);
    expect(input.parentElement!.classList.contains('bad')).toBe(bad);
    // a face's numbers are the document's style too: a refused one reaches neither
    if (draft.type === 'smFace') expect(useStore.getState().sheet[key as 'kFactor']).toBe(stored);
  });
});

describe('length fields in the dialog', () => {
  it('keeps "0.2" as typed while storing 0.2', () => {
    const d = openDialog(extrude(), 'none');
    typeInto(d.input('Distance'), '0.2');
    expect(d.draft<Extract<Feature, { type: 'extrude' }>>().distance).toBe(0.2);
    expect(d.input('Distance').value).toBe('0.2');
  });

  it('shows 25.4 mm as 1.000 in an inch document and takes 1/2 as 12.7 mm', () => {
    settle(() => useStore.setState({ units: 'in' }));
    const d = openDialog(extrude({ distance: 25.4 }), 'none');
    expect(d.input('Distance').value).toBe('1.000');
    typeInto(d.input('Distance'), '1/2');
    expect(d.draft<Extract<Feature, { type: 'extrude' }>>().distance).toBeCloseTo(12.7, 12);
  });

  it('marks a radius below its minimum bad and keeps the previous radius', () => {
    const d = openDialog(fillet(), 'none');
    typeInto(d.input('Radius'), '0');
    expect(d.input('Radius').parentElement!.classList.contains('bad')).toBe(true);
    expect(d.draft<Extract<Feature, { type: 'fillet' }>>().radius).toBe(1);
  });

  it('Escape in a field restores its text and leaves the command running', () => {
    const d = openDialog(extrude(), 'none');
    typeInto(d.input('Distance'), '12x');
    press(d.input('Distance'), 'Escape');
    expect(d.input('Distance').value).toBe('10');
    expect(d.input('Distance').parentElement!.classList.contains('bad')).toBe(false);
    expect(useStore.getState().command).not.toBeNull();
  });

  it('shows Distance A and B for two sides and hides the distances for Through all', () => {
    const d = openDialog(extrude(), 'none');
    click(d.button('Two sides'));
    expect(d.inputs('Distance A')).toHaveLength(1);
    expect(d.inputs('Distance B')).toHaveLength(1);
    click(d.host.querySelector('.toggle')!);
    expect(d.inputs('Distance A')).toHaveLength(0);
    expect(d.inputs('Taper angle')).toHaveLength(0);
  });
});
