// The artwork of the constraint glyphs: a small line drawing per relation in a 14-pixel box
// (x right, y down), and the icon element built from it with DOM calls alone, so no text is ever
// read as markup.
import type { ConstraintKind } from '../../model/types';
import { glyphTooltip } from './glyphs';

/** Polylines (each a flat list x0 y0 x1 y1 ...) and circles [cx, cy, r] of one icon. */
export interface IconArt {
  lines: number[][];
  circles?: [number, number, number][];
  /** filled circles */
  dots?: [number, number, number][];
}

export const ICON_PX = 14;

/** One drawing per relation that shows a glyph. */
export const ICON_ART: Readonly<Partial<Record<ConstraintKind, IconArt>>> = {
  coincident: { lines: [], circles: [[7, 7, 4.5]], dots: [[7, 7, 2]] },
  pointOnLine: { lines: [[1, 11, 13, 3]], dots: [[7, 7, 2.2]] },
  pointOnCircle: { lines: [], circles: [[7, 8, 4.5]], dots: [[7, 3.5, 2]] },
  collinear: {
    lines: [
      [1, 7, 5.5, 7],
      [8.5, 7, 13, 7],
    ],
    dots: [[7, 7, 1.2]],
  },
  concentric: {
    lines: [],
    circles: [
      [7, 7, 5.5],
      [7, 7, 2.5],
    ],
  },
  fix: {
    lines: [
      [3, 12, 11, 12],
      [7, 12, 7, 6],
      [4, 6, 10, 6, 10, 2, 4, 2, 4, 6],
    ],
  },
  parallel: {
    lines: [
      [3, 12, 8, 2],
      [7, 12, 12, 2],
    ],
  },
  perpendicular: {
    lines: [
      [2, 12, 12, 12],
      [7, 12, 7, 2],
    ],
  },
  horizontal: {
    lines: [
      [1, 7, 13, 7],
      [1, 4, 1, 10],
      [13, 4, 13, 10],
    ],
  },
  vertical: {
    lines: [
      [7, 1, 7, 13],
      [4, 1, 10, 1],
      [4, 13, 10, 13],
    ],
  },
  tangent: { lines: [[1, 12, 13, 12]], circles: [[7, 7.5, 4.5]] },
  symmetric: {
    lines: [
      [7, 1, 7, 13],
      [2, 4, 5, 7, 2, 10],
      [12, 4, 9, 7, 12, 10],
    ],
  },
  equal: {
    lines: [
      [2, 5, 12, 5],
      [2, 9, 12, 9],
    ],
  },
  midpoint: {
    lines: [
      [1, 10, 13, 10],
      [4, 3, 7, 8, 10, 3],
    ],
  },
};

const SVG = 'http://www.w3.org/2000/svg';

/** The glyph label of a relation: an inline drawing, its tooltip the relation's name. */
export function makeGlyphIcon(doc: Document, kind: ConstraintKind, className = 'sk-glyph'): HTMLDivElement {
  const el = doc.createElement('div');
  el.className = className;
  el.title = glyphTooltip(kind);
  const svg = doc.createElementNS(SVG, 'svg');
  svg.setAttribute('width', String(ICON_PX));
  svg.setAttribute('height', String(ICON_PX));
  svg.setAttribute('viewBox', `0 0 ${ICON_PX} ${ICON_PX}`);
  svg.setAttribute('fill', 'none');
  svg.setAttribute('stroke', 'currentColor');
  svg.setAttribute('stroke-width', '1.4');
  const art = ICON_ART[kind];
  for (const l of art?.lines ?? []) {
    const pl = doc.createElementNS(SVG, 'polyline');
    pl.setAttribute('points', l.join(' '));
    svg.appendChild(pl);
  }
  for (const [cx, cy, r] of art?.circles ?? []) svg.appendChild(circleEl(doc, cx, cy, r, false));
  for (const [cx, cy, r] of art?.dots ?? []) svg.appendChild(circleEl(doc, cx, cy, r, true));
  el.appendChild(svg);
  return el;
}

function circleEl(doc: Document, cx: number, cy: number, r: number, filled: boolean): Element {
  const c = doc.createElementNS(SVG, 'circle');
  c.setAttribute('cx', String(cx));
  c.setAttribute('cy', String(cy));
  c.setAttribute('r', String(r));
  if (filled) c.setAttribute('fill', 'currentColor');
  return c;
}
