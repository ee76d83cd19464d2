import { describe, expect, it } from 'vitest';
import type { Feature, FeatureType } from '../model/types';
import { featureOutline, folderOf, type FolderOpen } from './BrowserOutline';

const ALL_OPEN: FolderOpen = { sketches: true, construction: true, features: true };

/** A list of features whose ids say their kind: s = sketch, w = work plane, e = extrude. */
function list(spec: string): Feature[] {
  const kind: Record<string, FeatureType> = { s: 'sketch', w: 'workPlane', e: 'extrude', k: 'sketch3d', f: 'fillet' };
  return spec.split(' ').map((id) => ({ id, name: id, type: kind[id[0]] }) as Feature);
}

/** The outline written out: folder titles in brackets (a closed one marked), feature ids, EOP. */
function outline(features: Feature[], marker: number | null, open = ALL_OPEN): string {
  return featureOutline(features, marker, open)
    .map((e) => {
      if (e.kind === 'folder') return `[${e.folder.title}${e.open ? '' : ' closed'}]`;
      if (e.kind === 'endOfPart') return 'EOP';
      return features[e.index].id;
    })
    .join(' ');
}

describe('the feature outline and End of Part', () => {
  // s1 e1 s2 e2 e3: list indices 0..4; the "Features" members stand at 1, 3 and 4
  const mixed = list('s1 e1 s2 e2 e3');

  it.each<[number | null, string]>([
    [null, '[Sketches] s1 s2 [Features] e1 e2 e3 EOP'],
    [0, '[Sketches] s1 s2 [Features] EOP e1 e2 e3'],
    [1, '[Sketches] s1 s2 [Features] EOP e1 e2 e3'],
    [2, '[Sketches] s1 s2 [Features] e1 EOP e2 e3'], // before the first member at index ≥ 2
    [3, '[Sketches] s1 s2 [Features] e1 EOP e2 e3'],
    [4, '[Sketches] s1 s2 [Features] e1 e2 EOP e3'],
    [5, '[Sketches] s1 s2 [Features] e1 e2 e3 EOP'], // no member qualifies: after the last row
  ])('with the marker at %s: %s', (marker, want) => {
    expect(outline(mixed, marker)).toBe(want);
  });

  it.each<[string, FolderOpen, string]>([
    [
      'the Features folder closed hides End of Part',
      { ...ALL_OPEN, features: false },
      '[Sketches] s1 s2 [Features closed]',
    ],
    [
      'a closed Sketches folder leaves End of Part where it was',
      { ...ALL_OPEN, sketches: false },
      '[Sketches closed] [Features] e1 EOP e2 e3',
    ],
  ])('%s', (_name, open, want) => {
    expect(outline(mixed, 2, open)).toBe(want);
  });

  it.each<[string, number | null, FolderOpen, string]>([
    ['no marker', null, ALL_OPEN, '[Sketches] s1 k1 [Construction] w1 EOP'],
    ['a marker', 1, ALL_OPEN, '[Sketches] s1 k1 [Construction] w1 EOP'],
    [
      'the last folder closed',
      null,
      { ...ALL_OPEN, construction: false },
      '[Sketches] s1 k1 [Construction closed] EOP',
    ],
  ])('with only sketches and construction and %s, End of Part follows the last row shown', (_n, marker, open, want) => {
    expect(outline(list('s1 w1 k1'), marker, open)).toBe(want);
  });

  it('shows no folder and no End of Part for an empty part', () => {
    expect(outline([], null)).toBe('');
  });

  it('keeps list order inside each folder and shows only folders with members', () => {
    expect(outline(list('e1 w1 f1 e2'), null)).toBe('[Construction] w1 [Features] e1 f1 e2 EOP');
  });

  it.each<[FeatureType, string]>([
    ['sketch', 'sketches'],
    ['sketch3d', 'sketches'],
    ['workPlane', 'construction'],
    ['workAxis', 'construction'],
    ['workPoint', 'construction'],
    ['ucs', 'construction'],
    ['extrude', 'features'],
    ['import', 'features'],
    ['smFlange', 'features'],
  ])('files a %s under %s', (type, folder) => {
    expect(folderOf(type)).toBe(folder);
  });
});
