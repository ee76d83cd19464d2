import { describe, expect, it } from 'vitest';
import { MSG } from '../../dims';
import { BLANK_TEXT, DEFAULT_TEXT } from './text';
import { drive, st } from '../../testing/toolDriver';

describe('Text', () => {
  it('asks for the text and height after the click, offering "VimREK" and 10 mm', () => {
    const d = drive('text');
    expect(d.core.prompt()).toEqual({ step: 'Click where the text starts', tip: 'Then type the text and its height' });
    d.click([5, 5]);
    expect(d.core.form.texts).toEqual([DEFAULT_TEXT, '10']);
    expect(d.core.prompt()?.step).toBe('Type the text and height  ·  Enter applies');
    d.keys('Enter');
    const [t] = d.of('text');
    expect([t.text, t.size, d.at(t.p)]).toEqual([DEFAULT_TEXT, 10, [5, 5]]);
  });

  it('takes typed words and a height expression', () => {
    const d = drive('text');
    d.click([0, 0]);
    d.keys('H', 'i', ' ', 'A', 'Tab', '2', '*', '3', 'Enter');
    const [t] = d.of('text');
    expect([t.text, t.size]).toEqual(['Hi A', 6]);
  });

  it('offers the rounded inch value in an inch document', () => {
    const d = drive('text');
    st().setUnits('in');
    d.click([0, 0]);
    expect(d.core.form.texts[1]).toBe('0.375');
    d.keys('Enter');
    expect(d.of('text')[0].size).toBeCloseTo(0.375 * 25.4, 9);
  });

  it.each([
    ['a blank text', ['Backspace', 'Backspace', 'Backspace', 'Backspace', 'Backspace', 'Backspace'], BLANK_TEXT],
    ['a height of 0', ['Tab', '0'], MSG.positive],
    ['a height that is no number', ['Tab', 'x'], MSG.positive],
  ])('keeps the boxes open for %s', (_n, keys, error) => {
    const d = drive('text');
    d.click([0, 0]);
    d.keys(...keys, 'Enter');
    expect(d.core.form.open).toBe(true);
    expect(d.core.form.error).toBe(error);
    expect(d.of('text')).toHaveLength(0);
  });
});
