// @vitest-environment jsdom
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { findThread, seriesKey, type ThreadSpec } from '../../model/threads';
import { thread } from '../../viewport/testing/ruleFeatures';
import { mount, settle, unmountAll } from '../../widgets/testing/dom';
import { specOf, threadChoiceOf, threadSummary, type ThreadChoice } from './threadChoice';
import { ThreadFields } from './ThreadFields';

beforeEach(resetStore);
afterEach(unmountAll);

/** The fields with an owner that stores what they report. */
function Owner({ initial, external, seen }: { initial: ThreadChoice; external: boolean; seen: ThreadChoice[] }) {
  const [value, setValue] = useState(initial);
  return (
    <ThreadFields
      value={value}
      external={external}
      onChange={(t: ThreadSpec, cls: string) => {
        const next = { standard: t.standard, size: t.size, series: seriesKey(t), cls };
        seen.push(next);
        setValue(next);
      }}
    />
  );
}

function fields(initial: ThreadChoice, external: boolean) {
  const seen: ThreadChoice[] = [];
  const host = mount(<Owner initial={initial} external={external} seen={seen} />);
  const select = (label: string) => host.querySelector<HTMLSelectElement>(`select[aria-label="${label}"]`)!;
  return {
    seen,
    select,
    choose: (label: string, value: string) =>
      settle(() => {
        select(label).value = value;
        select(label).dispatchEvent(new Event('change', { bubbles: true }));
      }),
    summary: () => host.querySelector('.hint-small')!.textContent,
  };
}

describe('thread summaries', () => {
  it.each([
    [
      { standard: 'iso', size: 'M8', series: 'Coarse', cls: '6g' },
      true,
      'mm',
      'M8x1.25-6g · pitch 1.25 mm · tap drill 6.8 mm',
    ],
    [
      { standard: 'ansi', size: '1/4', series: 'UNC', cls: '2B' },
      false,
      'mm',
      '1/4-20 UNC-2B · pitch 20 TPI (1.27 mm) · tap drill #7 (0.201 in)',
    ],
    [
      { standard: 'iso', size: 'M8', series: 'Coarse', cls: '' },
      false,
      'in',
      'M8x1.25-6H · pitch 1.25 mm · tap drill 0.2677 in',
    ],
  ] as const)('%j reads as in the table', (choice, external, units, text) => {
    settle(() => useStore.setState({ units }));
    expect(fields(choice, external).summary()).toBe(text);
  });
});

describe('choosing a thread', () => {
  it("switching M6 to ANSI gives 1/4-20 UNC with the side's class, and back gives M6 coarse", () => {
    const f = fields({ standard: 'iso', size: 'M6', series: 'Coarse', cls: '6g' }, true);
    f.choose('Thread type', 'ansi');
    expect(f.seen.at(-1)).toEqual({ standard: 'ansi', size: '1/4', series: 'UNC', cls: '2A' });
    f.choose('Thread type', 'iso');
    expect(f.seen.at(-1)).toEqual({ standard: 'iso', size: 'M6', series: 'Coarse', cls: '6g' });
    const hole = fields({ standard: 'iso', size: 'M6', series: 'Coarse', cls: '6H' }, false);
    hole.choose('Thread type', 'ansi');
    expect(hole.seen.at(-1)!.cls).toBe('2B');
  });

  it('shows a class of the wrong side as the usual one and passes it on with the next size', () => {
    const f = fields({ standard: 'iso', size: 'M6', series: 'Coarse', cls: '6H' }, true);
    expect(f.select('Class').value).toBe('6g');
    f.choose('Size', 'M10');
    expect(f.seen.at(-1)).toEqual({ standard: 'iso', size: 'M10', series: 'Coarse', cls: '6g' });
    f.choose('Designation', 'Fine 1.25');
    expect(f.seen.at(-1)).toEqual({ standard: 'iso', size: 'M10', series: 'Fine 1.25', cls: '6g' });
  });

  it('marks inch sizes with an inch sign and numbered ones plainly', () => {
    const f = fields({ standard: 'ansi', size: '1/4', series: 'UNC', cls: '' }, true);
    const labels = [...f.select('Size').options].map((o) => o.text);
    expect(labels.slice(0, 2)).toEqual(['#0', '#1']);
    expect(labels).toContain('1/4"');
  });
});

describe('specOf and threadChoiceOf', () => {
  it("a size missing from the table stands for the standard's first thread", () => {
    expect(specOf({ standard: 'iso', size: 'M7', series: '', cls: '' })).toMatchObject({
      size: 'M1.6',
      series: 'Coarse',
    });
    expect(specOf({ standard: 'ansi', size: '9/7', series: '', cls: '' })).toMatchObject({ size: '#0', tpi: 80 });
  });

  it('reads an older feature by its designation, else by its radius', () => {
    const old = thread({ designation: 'M8x1.25-6g', standard: undefined, size: undefined, radius: 4 });
    expect(threadChoiceOf(old)).toEqual({ standard: 'iso', size: 'M8', series: 'Coarse', cls: '' });
    const nameless = thread({ designation: '', standard: undefined, size: undefined, radius: 2.55, external: false });
    // 5.1 / 0.85 = 6: an M6 hole
    expect(threadChoiceOf(nameless)).toMatchObject({ standard: 'iso', size: 'M6' });
    const stored = thread({ standard: 'ansi', size: '1/4', series: 'UNF', cls: '2A' });
    expect(threadChoiceOf(stored)).toEqual({ standard: 'ansi', size: '1/4', series: 'UNF', cls: '2A' });
    expect(threadSummary(findThread('ansi', '1/4', 'UNF')!, '2A', 'mm')).toMatch(/^1\/4-28 UNF-2A/);
  });
});
