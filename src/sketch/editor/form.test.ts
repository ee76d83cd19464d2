import { describe, expect, it } from 'vitest';
import { joinLabels, ToolForm, type FormSpec } from './form';

function form(apply: FormSpec['apply']): ToolForm {
  const f = new ToolForm();
  f.show({
    at: [0, 0],
    fields: [
      { label: 'Count', text: '6' },
      { label: 'Angle', text: '360' },
    ],
    apply,
  });
  return f;
}

describe('tool value boxes', () => {
  it.each([
    [[], 'value'],
    [['Radius'], 'radius'],
    [['Count', 'Angle'], 'count and angle'],
    [['Count X', 'Spacing X', 'Count Y', 'Spacing Y'], 'count x, spacing x, count y and spacing y'],
  ])('names %j as "%s"', (labels, text) => {
    expect(joinLabels(labels)).toBe(text);
  });

  it('replaces a default with the first key, moves with Tab and applies with Enter', () => {
    let got: string[] = [];
    const f = form((t) => ((got = t), null));
    f.key('4', false);
    f.key('Tab', false);
    f.key('Backspace', false);
    f.key('5', false);
    expect(f.prompt()).toEqual({
      step: 'Type the count and angle  ·  Enter applies',
      tip: 'Tab jumps to the next box  ·  Esc cancels',
    });
    expect(f.key('Enter', false)).toEqual({ used: true });
    expect(got).toEqual(['4', '365']);
    expect(f.open).toBe(false);
  });

  it('keeps the boxes open with the message when the values are refused, and Escape cancels', () => {
    let cancelled = false;
    const f = form(() => 'The count must be at least 2');
    f.spec!.cancel = () => (cancelled = true);
    expect(f.key('Enter', false)).toEqual({ used: true, error: 'The count must be at least 2' });
    expect(f.open).toBe(true);
    expect(f.labels(1)[0].className).toContain('error');
    f.key('Escape', false);
    expect(f.open).toBe(false);
    expect(cancelled).toBe(true);
  });
});
