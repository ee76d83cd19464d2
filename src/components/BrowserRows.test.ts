import { describe, expect, it } from 'vitest';
import { isIconName } from '../model/actions';
import type { BodyInfo, FeatureStatus } from '../model/report';
import { FEATURE_TYPES, type Feature } from '../model/types';
import {
  bodyCount,
  bodyName,
  bodyTooltip,
  browserTooltip,
  rowClasses,
  rowState,
  timelineTooltip,
  type RowContext,
  type RowState,
} from './BrowserRows';
import { FEATURE_ICON } from '../model/featureIcons';

const ext = (id: string, extra: Partial<Feature> = {}): Feature =>
  ({ id, name: id, type: 'extrude', ...extra }) as Feature;
const bad: FeatureStatus = { id: 'e', ok: false, error: 'Profile is not closed' };
const good: FeatureStatus = { id: 'e', ok: true };
const rest: RowContext = { marker: null, status: null, editedId: null, featureSel: null };
const none: RowState = { rolledBack: false, suppressed: false, failed: false, editing: false, selected: false };

describe('row states', () => {
  it.each<[string, Feature, number, Partial<RowContext>, Partial<RowState>]>([
    ['a plain feature', ext('e'), 0, {}, {}],
    ['at the marker', ext('e'), 2, { marker: 2 }, { rolledBack: true }],
    ['in front of the marker', ext('e'), 1, { marker: 2 }, {}],
    ['suppressed', ext('e', { suppressed: true }), 0, {}, { suppressed: true }],
    ['suppressed: false', ext('e', { suppressed: false }), 0, {}, {}],
    ['failed', ext('e'), 0, { status: bad }, { failed: true }],
    ['built', ext('e'), 0, { status: good }, {}],
    ['failed but rolled back', ext('e'), 3, { status: bad, marker: 2 }, { rolledBack: true }],
    ['edited', ext('e'), 0, { editedId: 'e' }, { editing: true }],
    ['selected', ext('e'), 0, { featureSel: 'e' }, { selected: true }],
    ['another selected', ext('e'), 0, { featureSel: 'x', editedId: 'x' }, {}],
  ])('%s', (_name, f, index, ctx, want) => {
    expect(rowState(f, index, { ...rest, ...ctx })).toEqual({ ...none, ...want });
  });

  it('names the classes of the states that hold', () => {
    expect(rowClasses({ ...none, rolledBack: true, selected: true })).toBe('is-rolledBack is-selected');
    expect(rowClasses(none)).toBe('');
  });
});

describe('tooltips', () => {
  const thread = {
    id: 't',
    name: 'Thread1',
    type: 'thread',
    designation: 'M8x1.25 - 6g',
  } as Feature;
  const tapped = {
    id: 'h',
    name: 'Hole1',
    type: 'hole',
    tap: { designation: 'M6x1 - 6H' },
  } as Feature;
  const plainHole = { id: 'h2', name: 'Hole2', type: 'hole' } as Feature;
  const blankThread = { ...thread, designation: '' } as Feature;
  const tail = 'Click to select (Delete removes it) · double-click to edit · right-click for more';

  it.each<[string, Feature, string]>([
    ['a thread', thread, `M8x1.25 - 6g · ${tail}`],
    ['a tapped hole', tapped, `M6x1 - 6H tapped · ${tail}`],
    ['a plain hole', plainHole, tail],
    ['a thread not yet on a cylinder', blankThread, tail],
  ])('of %s in the browser', (_name, f, want) => {
    expect(browserTooltip(f, none, null)).toBe(want);
  });

  it('says the error of a failed feature, or that it failed', () => {
    expect(browserTooltip(thread, { ...none, failed: true }, bad)).toBe('Profile is not closed');
    expect(browserTooltip(thread, { ...none, failed: true }, { id: 't', ok: false })).toBe('Feature failed');
  });

  it('names the feature and its kind in the timeline, with the error when failed', () => {
    const f = ext('Extrusion2');
    expect(timelineTooltip(f, none, null)).toBe(
      'Extrusion2 · Extrusion · click to select (Delete removes it), double-click to edit',
    );
    expect(timelineTooltip(f, { ...none, failed: true }, bad)).toBe(
      'Extrusion2 · Extrusion · Profile is not closed · click to select (Delete removes it), double-click to edit',
    );
  });
});

describe('bodies', () => {
  const solid: BodyInfo = { volume: 12345.6, area: 999, cog: [0, 0, 0], bbox: [], key: 'f1' };
  const sheet: BodyInfo = { volume: 0, area: 250.5, cog: [0, 0, 0], bbox: [], surface: true };

  it.each<[BodyInfo, number, string, string]>([
    [solid, 0, 'Body 1', '12.35 cm³ · right-click: move / hide'],
    [sheet, 2, 'Body 3 (surface)', 'surface · 2.50 cm² · right-click: move / hide'],
    [{ ...solid, volume: null }, 1, 'Body 2', '— cm³ · right-click: move / hide'],
  ])('names and describes a body', (b, i, name, tip) => {
    expect(bodyName(b, i)).toBe(name);
    expect(bodyTooltip(b)).toBe(tip);
  });

  it.each<[number, string]>([
    [0, '0 bodies'],
    [1, '1 body'],
    [2, '2 bodies'],
  ])('counts %s as %j', (n, want) => {
    expect(bodyCount(n)).toBe(want);
  });
});

describe('FEATURE_ICON', () => {
  it('gives every kind a known icon name', () => {
    const missing = FEATURE_TYPES.filter((t) => !isIconName(FEATURE_ICON[t]));
    expect(missing).toEqual([]);
  });

  it.each([
    ['moveBody', 'move'],
    ['patch', 'fillHoles'],
    ['stitch', 'combine'],
    ['meshSolid', 'mesh'],
    ['sketch3d', 'sketch'],
    ['workAxis', 'axis'],
    ['smFace', 'sheet'],
    ['smFlange', 'flange'],
    ['smContour', 'contour'],
  ] as const)('draws a %s with the %s icon', (kind, icon) => {
    expect(FEATURE_ICON[kind]).toBe(icon);
  });
});
