import { describe, expect, it } from 'vitest';
import type { FolderEntry } from '../../kernel/folders';
import { matchesFilter, normalPath, pathSteps, shownEntries, sizeText, typedPath, withExtension } from './paths';

const PART = { name: 'Plovex Part', extensions: ['plovex'] };
const STEP = { name: 'STEP', extensions: ['step', 'stp'] };

describe('typed paths', () => {
  it.each([
    // typed, expected path, names a folder only
    ['plate', '/home/u/work/plate', false],
    ['  plate.plovex ', '/home/u/work/plate.plovex', false],
    ['/srv/parts/plate.plovex', '/srv/parts/plate.plovex', false],
    ['~/parts/lid', '/home/u/parts/lid', false],
    ['~', '/home/u', true],
    ['../old/', '/home/u/old', true],
    ['..', '/home/u', true],
    ['sub/.', '/home/u/work/sub', true],
    ['/a//b/./c/../d', '/a/b/d', false],
    ['/../..', '/', true],
    ['a~b', '/home/u/work/a~b', false],
  ])('%j from /home/u/work is %s', (typed, path, folderOnly) => {
    expect(typedPath(typed, '/home/u/work', '/home/u')).toEqual({ path, folderOnly });
  });

  it('names nothing when empty', () => {
    expect(typedPath('   ', '/home/u', '/home/u')).toBeNull();
  });

  it('joins at the root without a double slash', () => {
    expect(typedPath('etc', '/', '/root')?.path).toBe('/etc');
    expect(normalPath('//')).toBe('/');
  });
});

describe('extensions and filters', () => {
  it.each([
    ['/w/plate', PART, '/w/plate.plovex'],
    ['/w/plate.plovex', PART, '/w/plate.plovex'],
    ['/w/PLATE.PLOVEX', PART, '/w/PLATE.PLOVEX'],
    ['/w/plate.v2', PART, '/w/plate.v2.plovex'],
    ['/w/.plovex', PART, '/w/.plovex.plovex'],
    ['/w/box.stp', STEP, '/w/box.stp'],
    ['/w/box', STEP, '/w/box.step'],
    ['/w/box', undefined, '/w/box'],
    ['/w/box', { name: 'All', extensions: [] }, '/w/box'],
  ])('saving %s under %j answers %s', (path, filter, expected) => {
    expect(withExtension(path, filter)).toBe(expected);
  });

  it('shows a file under a filter by its extension in any case', () => {
    expect(matchesFilter('a.PLOVEX', PART)).toBe(true);
    expect(matchesFilter('a.plovex.bak', PART)).toBe(false);
    expect(matchesFilter('plovex', PART)).toBe(false);
    expect(matchesFilter('anything', undefined)).toBe(true);
  });
});

describe('folder entries', () => {
  const entry = (name: string, kind: FolderEntry['kind'] = 'file'): FolderEntry => ({
    name,
    kind,
    size: 0,
    modified: 0,
  });

  it('shows folders first, then the filtered files in natural order, without hidden names', () => {
    const shown = shownEntries(
      [
        entry('part-10.plovex'),
        entry('zeta', 'folder'),
        entry('.cache', 'folder'),
        entry('part-2.plovex'),
        entry('notes.txt'),
        entry('Alpha', 'folder'),
        entry('.hidden.plovex'),
      ],
      PART,
    );
    expect(shown.map((e) => e.name)).toEqual(['Alpha', 'zeta', 'part-2.plovex', 'part-10.plovex']);
  });

  it('walks the path bar from the root', () => {
    expect(pathSteps('/home/u')).toEqual([
      { label: '/', path: '/' },
      { label: 'home', path: '/home' },
      { label: 'u', path: '/home/u' },
    ]);
    expect(pathSteps('/')).toEqual([{ label: '/', path: '/' }]);
  });

  it.each([
    [0, '0 bytes'],
    [1, '1 byte'],
    [999, '999 bytes'],
    [4_200, '4.2 kB'],
    [14_200, '14 kB'],
    [3_100_000, '3.1 MB'],
    [250_000_000, '250 MB'],
  ])('writes %d bytes as %s', (bytes, text) => {
    expect(sizeText(bytes)).toBe(text);
  });
});
