// Every icon name of the registry, the form environment's included, has a drawing of its own, in
// the icon style; an unknown name draws "more".
// @vitest-environment jsdom
import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { BASE_ICON_NAMES, FORM_ICON_NAMES } from '../model/actions/icons';
import { Icon } from './Icon';

const markup = (name: string, size?: number) => renderToStaticMarkup(<Icon name={name} size={size} />);
/** The drawing alone, without the attributes that name the icon. */
const drawing = (name: string) => markup(name).replace(/<svg[^>]*>/, '');

describe('Icon', () => {
  it('draws every name of the list with a drawing of its own', () => {
    const seen = new Map<string, string>();
    const clashes: string[] = [];
    for (const name of [...BASE_ICON_NAMES, ...FORM_ICON_NAMES]) {
      const d = drawing(name);
      expect(d.length, name).toBeGreaterThan(20);
      const other = seen.get(d);
      if (other) clashes.push(`${name} draws like ${other}`);
      seen.set(d, name);
    }
    expect(clashes).toEqual([]);
  });

  it('draws strokes on the 24 × 24 grid, size pixels square', () => {
    const svg = new DOMParser().parseFromString(markup('extrude', 26), 'image/svg+xml').documentElement;
    expect(
      Object.fromEntries(
        ['width', 'height', 'viewBox', 'fill', 'stroke', 'stroke-width', 'stroke-linecap', 'stroke-linejoin'].map(
          (a) => [a, svg.getAttribute(a)],
        ),
      ),
    ).toEqual({
      width: '26',
      height: '26',
      viewBox: '0 0 24 24',
      fill: 'none',
      stroke: 'currentColor',
      'stroke-width': '1.6',
      'stroke-linecap': 'round',
      'stroke-linejoin': 'round',
    });
    expect(markup('extrude')).toContain('width="18"');
  });

  it('draws "more" for an unknown name', () => {
    expect(drawing('noSuchIcon')).toBe(drawing('more'));
    expect(markup('noSuchIcon')).toContain('data-icon="more"');
  });
});
