// @vitest-environment jsdom
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { runAction } from '../../model/actions';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import type { LenUnit } from '../../model/units';
import { blur, mount, press, settle, typeInto, unmountAll } from '../testing/dom';
import { NumField } from './NumField';

vi.mock('../../model/actions', () => ({ runAction: vi.fn() }));

/** A field whose owner stores what it reports, as the panels do. */
function Owner(props: {
  initial: number;
  unit?: string;
  min?: number;
  max?: number;
  whole?: boolean;
  stored: number[];
}) {
  const [value, setValue] = useState(props.initial);
  return (
    <NumField
      label="Depth"
      value={value}
      unit={props.unit}
      min={props.min}
      max={props.max}
      whole={props.whole}
      onChange={(v) => {
        props.stored.push(v);
        setValue(v);
      }}
    />
  );
}

function field(
  opts: { initial?: number; unit?: string; min?: number; max?: number; whole?: boolean; units?: LenUnit } = {},
) {
  settle(() => useStore.setState({ units: opts.units ?? 'mm' }));
  const stored: number[] = [];
  const host = mount(
    <Owner
      initial={opts.initial ?? 10}
      unit={opts.unit}
      min={opts.min}
      max={opts.max}
      whole={opts.whole}
      stored={stored}
    />,
  );
  const input = host.querySelector('input')!;
  const num = host.querySelector('.num')!;
  return {
    host,
    input,
    stored,
    bad: () => num.classList.contains('bad'),
    unit: () => host.querySelector('.unit')!.textContent,
  };
}

beforeEach(() => {
  resetStore();
  vi.mocked(runAction).mockClear();
});
afterEach(unmountAll);

describe('NumField reads typed lengths and plain numbers', () => {
  it.each([
    // [document unit, field unit, typed, stored]
    ['mm', 'mm', '25.4 mm', 25.4],
    ['mm', 'mm', '1 in', 25.4],
    ['mm', 'mm', '2,5 cm', 25],
    ['mm', 'mm', '1 1/4"', 31.75],
    ['mm', 'mm', '2*(3+4)', 14],
    ['mm', 'mm', 'sqrt(16) + 1', 5],
    ['in', 'mm', '1', 25.4],
    ['in', 'mm', '1/2', 12.7],
    ['in', 'mm', '25.4 mm', 25.4],
    ['in', 'mm', '2 + 25.4mm', 76.2],
    ['mm', '×', '1.5', 1.5],
    ['mm', '×', '3/4', 0.75],
    ['mm', '°', '45°', 45],
    ['in', '°', 'atan(1)', 45],
  ] as const)('in a %s document a "%s" field takes %j as %d', (units, unit, typed, value) => {
    const f = field({ units, unit, initial: 3 });
    typeInto(f.input, typed);
    expect(f.bad()).toBe(false);
    expect(f.stored).toHaveLength(1);
    expect(f.stored[0]).toBeCloseTo(value, 9);
    // the text under the cursor stays as typed
    expect(f.input.value).toBe(typed);
  });

  it.each([
    ['a parameter name: fields have no parameters', 'd0*2'],
    ['a word that is no unit', '2 inches'],
    ['division by zero', '1/0'],
    ['an empty field', ''],
    ['a character outside expressions', '5%'],
    ['values side by side', '2(3)'],
  ])('refuses %s, marking the field bad and keeping the value', (_, typed) => {
    const f = field({ initial: 10 });
    typeInto(f.input, typed);
    expect(f.bad()).toBe(true);
    expect(f.input.getAttribute('aria-invalid')).toBe('true');
    expect(f.stored).toEqual([]);
    expect(f.input.value).toBe(typed);
  });
});

describe('NumField shows its value', () => {
  it.each([
    ['mm', 'mm', 25.4, '25.4', 'mm'],
    ['in', 'mm', 25.4, '1.000', 'in'],
    ['in', 'mm', 1, '0.03937', 'in'],
    ['mm', 'mm', 1 / 3, '0.333', 'mm'],
    ['in', '×', 1.23456, '1.235', '×'],
    ['mm', '', 0.5, '0.5', ''],
    ['mm', '°', -0.0001, '0', '°'],
  ] as const)('in a %s document a "%s" field shows %d as %s with the unit "%s"', (units, unit, value, text, label) => {
    const f = field({ units, unit, initial: value });
    expect(f.input.value).toBe(text);
    expect(f.unit()).toBe(label);
  });
});

describe('NumField while typing', () => {
  it('leaves "0.2" under the cursor in an inch document instead of rewriting it as "0.200"', () => {
    const f = field({ units: 'in', initial: 25.4 });
    typeInto(f.input, '0.');
    expect([f.bad(), f.input.value]).toEqual([false, '0.']);
    typeInto(f.input, '0.2');
    expect(f.stored).toEqual([0, 0.2 * 25.4]);
    expect(f.input.value).toBe('0.2');
  });

  it('refuses a value below its minimum, then takes the minimum itself', () => {
    const f = field({ initial: 2, min: 0.01 });
    typeInto(f.input, '0.005');
    expect([f.bad(), f.stored]).toEqual([true, []]);
    typeInto(f.input, '0.01');
    expect([f.bad(), f.stored]).toEqual([false, [0.01]]);
  });

  it.each<[string, { max?: number; whole?: boolean }, string[], number[]]>([
    // typed in turn; what was stored
    ['above its maximum', { max: 100 }, ['150', '100.5', '100', '99.5'], [100, 99.5]],
    ['not whole where a count is asked', { whole: true }, ['2.5', '5/2', '3', '4.0'], [3, 4]],
  ])('refuses a value %s, marking the field, and takes the next good one', (_, bounds, typed, stored) => {
    const f = field({ initial: 50, unit: '×', min: 1, ...bounds });
    const marks = typed.map((text) => {
      typeInto(f.input, text);
      return f.bad();
    });
    expect(marks).toEqual([true, true, false, false]);
    expect(f.stored).toEqual(stored);
  });

  it('compares the minimum in millimetres whatever the document unit', () => {
    const f = field({ units: 'in', initial: 25.4, min: 0.01 });
    typeInto(f.input, '0.0003');
    expect(f.bad()).toBe(true);
    typeInto(f.input, '0.001');
    expect(f.bad()).toBe(false);
    expect(f.stored[0]).toBeCloseTo(0.0254, 12);
    // the minimum typed in millimetres survives the trip through inches
    typeInto(f.input, '0.005 mm');
    expect(f.bad()).toBe(true);
    typeInto(f.input, '0.01 mm');
    expect(f.bad()).toBe(false);
    expect(f.stored[1]).toBeCloseTo(0.01, 12);
  });

  it('does not report a number equal to its value', () => {
    const f = field({ initial: 12.7 });
    typeInto(f.input, '12.70');
    typeInto(f.input, '0.5 in');
    expect(f.stored).toEqual([]);
  });

  it("Escape puts back the value's text and clears the mark, and the key goes no further", () => {
    const f = field({ initial: 5, min: 1 });
    const shortcuts = vi.fn();
    window.addEventListener('keydown', shortcuts);
    typeInto(f.input, '0');
    expect(f.bad()).toBe(true);
    press(f.input, 'Escape');
    window.removeEventListener('keydown', shortcuts);
    expect([f.input.value, f.bad(), f.stored]).toEqual(['5', false, []]);
    expect(document.activeElement).not.toBe(f.input);
    expect(shortcuts).not.toHaveBeenCalled();
    expect(runAction).not.toHaveBeenCalled();
  });

  it('keeps every key press from the workbench shortcuts; Enter confirms the running command', () => {
    const f = field();
    const shortcuts = vi.fn();
    window.addEventListener('keydown', shortcuts);
    for (const key of ['z', 'Delete', '7', 'Enter']) press(f.input, key);
    window.removeEventListener('keydown', shortcuts);
    expect(shortcuts).not.toHaveBeenCalled();
    expect(vi.mocked(runAction).mock.calls).toEqual([['command.ok']]);
  });

  it('leaving the field rewrites the text from the value', () => {
    const f = field({ units: 'in', initial: 25.4 });
    typeInto(f.input, '1/2');
    expect(f.input.value).toBe('1/2');
    blur(f.input);
    expect(f.input.value).toBe('0.500');
    typeInto(f.input, 'oops');
    blur(f.input);
    expect([f.input.value, f.bad()]).toEqual(['0.500', false]);
  });
});

describe('NumField when its value or the document unit changes', () => {
  /** A field on the store's sheet thickness, which other parts of the workbench change too. */
  function Thickness() {
    const thickness = useStore((s) => s.sheet.thickness);
    return (
      <NumField label="Thickness" value={thickness} onChange={(t) => useStore.getState().setSheet({ thickness: t })} />
    );
  }

  function external(initial: number) {
    settle(() => useStore.setState({ units: 'mm', sheet: { ...useStore.getState().sheet, thickness: initial } }));
    const input = mount(<Thickness />).querySelector('input')!;
    return { input, set: (v: number) => settle(() => useStore.getState().setSheet({ thickness: v })) };
  }

  it('rewrites the text when the value changes from outside, even while typing', () => {
    const f = external(10);
    typeInto(f.input, '12');
    expect(useStore.getState().sheet.thickness).toBe(12);
    f.set(7.25);
    expect(f.input.value).toBe('7.25');
  });

  it('rewrites the text in the new unit when the document unit changes', () => {
    const f = external(25.4);
    expect(f.input.value).toBe('25.4');
    settle(() => useStore.setState({ units: 'in' }));
    expect(f.input.value).toBe('1.000');
    settle(() => useStore.setState({ units: 'mm' }));
    expect(f.input.value).toBe('25.4');
  });
});
