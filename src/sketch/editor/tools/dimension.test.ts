// The Dimension tool placing a dimension: after the picks the dimension follows the cursor (a point
// pair measuring across x, across y or along the pair by where the cursor lies), a click places it
// and opens its value box, whose Aligned / Horiz. / Vert. buttons change a point pair's kind.
import { afterEach, describe, expect, it } from 'vitest';
import { runAction } from '../../../model/actions';
import { installSketchHooks } from '../../../model/store';
import type { V2 } from '../../../model/types';
import { drive, st } from '../../testing/toolDriver';

/** The sketch actions reach the driver's editor, as they reach the open editor in the view. */
function hooked<T extends { core: { op(name: string): void } }>(d: T): T {
  installSketchHooks({ op: (name) => d.core.op(name) });
  return d;
}

afterEach(() => installSketchHooks({}));

/** Two free points at (10, 10) and (50, 40), as the ends of a line, with the Dimension tool on both picked. */
function pairPicked() {
  const d = drive('line');
  d.click([10, 10], [50, 40]);
  d.keys('Escape');
  d.use('dimension');
  d.click([10, 10], [50, 40]);
  return hooked(d);
}

describe('placing a point-pair dimension', () => {
  it.each<[string, V2, string, string]>([
    ['within the x range, above both: horizontal', [30, 60], 'hDistance', '40'],
    ['within the y range, right of both: vertical', [70, 25], 'vDistance', '30'],
    ['beside both ranges: aligned', [70, 60], 'distance', '50'],
    ['between the points: aligned', [30, 25], 'distance', '50'],
  ])('cursor %s', (_what, cursor, kind, text) => {
    const d = pairPicked();
    expect(d.core.value).toBeNull();
    d.core.move(cursor);
    // the preview and its label follow the cursor with the kind it would take
    expect(d.core.previewPolys().length).toBeGreaterThan(0);
    expect(d.core.toolLabels().map((l) => l.text)).toEqual([text]);
    d.click(cursor);
    expect(d.core.value).toMatchObject({ text, pair: true, c: { kind } });
    d.keys('Enter');
    const made = d.sketch().constraints.find((c) => c.kind === kind)!;
    expect(made.value).toBeCloseTo(Number(text), 9);
    expect(made.refs).toHaveLength(2);
  });

  it('the kind buttons switch the box: the offered value follows, a typed one stays', () => {
    const d = pairPicked();
    d.click([70, 60]);
    expect(d.core.value).toMatchObject({ text: '50', c: { kind: 'distance' } });
    runAction('sketch.dimHorizontal', { via: 'click' });
    expect(d.core.value).toMatchObject({ text: '40', c: { kind: 'hDistance', s: 1 } });
    runAction('sketch.dimVertical', { via: 'click' });
    expect(d.core.value).toMatchObject({ text: '30', c: { kind: 'vDistance', s: 1 } });
    d.keys('3', '6');
    runAction('sketch.dimAligned', { via: 'click' });
    expect(d.core.value).toMatchObject({ text: '36', c: { kind: 'distance' } });
    expect(d.core.value!.c.s).toBeUndefined();
    runAction('sketch.dimVertical', { via: 'click' });
    d.keys('Enter');
    const ys = d
      .sketch()
      .points.filter((p) => p.id !== 'o')
      .map((p) => p.y);
    expect(Math.max(...ys) - Math.min(...ys)).toBeCloseTo(36, 6);
    expect(d.kinds()).toContain('vDistance');
  });

  it("the kind buttons leave a circle's box alone; Escape while placing adds nothing", () => {
    const d = hooked(drive('circle'));
    d.click([0, 0], [12, 0]);
    d.use('dimension');
    const count = d.sketch().constraints.length;
    d.click([12, 0]);
    d.keys('Escape');
    expect(d.core.busy).toBe(false);
    d.click([12, 0], [20, 20]);
    expect(d.core.value).toMatchObject({ c: { kind: 'diameter' } });
    expect(d.core.value!.pair).toBeUndefined();
    runAction('sketch.dimVertical', { via: 'click' });
    expect(d.core.value).toMatchObject({ text: '24', c: { kind: 'diameter' } });
    d.keys('Escape');
    expect(d.sketch().constraints).toHaveLength(count);
    expect(st().sketch).not.toBeNull();
  });
});
