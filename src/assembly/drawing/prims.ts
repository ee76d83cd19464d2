// The parts list and the item balloons as sheet primitives on the layer "PARTS", added after the
// sheet's own, so that they are drawn, printed and exported with it. Rows and item numbers come
// from the bill of materials every time the sheet is drawn.
import type { Prim, TextPrim } from '../../drawing/export/prims';
import type { LineTable } from '../../drawing/store';
import type { DrawingSheet, V2 } from '../../model/types';
import type { BomRow } from '../components';
import type { AsmDoc } from '../types';
import { balloonAnchor } from './sheetGeometry';

export const ROW_H = 7;
export const BALLOON_R = 4;
/** The parts list's columns: heading, width in mm, and how its cells align. */
export const COLUMNS = [
  { head: 'ITEM', w: 12, align: 'middle' },
  { head: 'QTY', w: 12, align: 'middle' },
  { head: 'PART NAME', w: 46, align: 'start' },
  { head: 'MATERIAL', w: 38, align: 'start' },
  { head: 'MASS', w: 26, align: 'end' },
] as const;
export const LIST_W = COLUMNS.reduce((sum, c) => sum + c.w, 0);

/** The parts list's rectangle on the sheet: x, y, width, height. */
export const listBox = (at: { x: number; y: number }, rows: number): [number, number, number, number] => [
  at.x,
  at.y,
  LIST_W,
  ROW_H * (rows + 2),
];

const line = (pts: V2[], w: number, closed = false): Prim => ({
  t: 'pl',
  pts,
  w,
  layer: 'PARTS',
  ...(closed ? { closed } : {}),
});
const text = (x: number, y: number, s: number, t: string, anchor: TextPrim['anchor'], bold = false): Prim => ({
  t: 'text',
  x,
  y,
  s,
  text: t,
  anchor,
  layer: 'PARTS',
  ...(bold ? { bold } : {}),
});

export function circle(c: V2, r: number, w: number): Prim {
  const pts: V2[] = [];
  for (let i = 0; i < 32; i++) {
    const a = (i / 32) * 2 * Math.PI;
    pts.push([c[0] + r * Math.cos(a), c[1] + r * Math.sin(a)]);
  }
  return line(pts, w, true);
}

/** Where a cell's text goes across its column: centred, or 2 mm inside the left or right edge. */
function cellX(left: number, col: (typeof COLUMNS)[number]): number {
  if (col.align === 'middle') return left + col.w / 2;
  return col.align === 'start' ? left + 2 : left + col.w - 2;
}

export function partsListPrims(
  at: { x: number; y: number },
  rows: readonly BomRow[],
  mass: (g: number) => string,
  out: Prim[],
): void {
  const { x, y } = at;
  const n = rows.length;
  const h = ROW_H * (n + 2);
  out.push(
    line(
      [
        [x, y],
        [x + LIST_W, y],
        [x + LIST_W, y + h],
        [x, y + h],
      ],
      0.5,
      true,
    ),
  );
  out.push(text(x + LIST_W / 2, y + 4.9, 3.2, 'PARTS LIST', 'middle', true));
  for (let i = 1; i <= n + 1; i++)
    out.push(
      line(
        [
          [x, y + ROW_H * i],
          [x + LIST_W, y + ROW_H * i],
        ],
        i <= 2 ? 0.35 : 0.18,
      ),
    );
  let left = x;
  const lefts: number[] = [];
  for (const col of COLUMNS) {
    lefts.push(left);
    left += col.w;
    out.push(
      line(
        [
          [left, y + ROW_H],
          [left, y + h],
        ],
        0.25,
      ),
    );
  }
  COLUMNS.forEach((col, c) => {
    // the mass heading is centred like the numbers' headings; its cells are right-aligned
    const anchor = col.align === 'end' ? 'middle' : col.align;
    const hx = anchor === 'middle' ? lefts[c] + col.w / 2 : cellX(lefts[c], col);
    out.push(text(hx, y + 11.9, 2.5, col.head, anchor, true));
  });
  rows.forEach((r, i) => {
    const cells = [String(i + 1), String(r.qty), r.name, r.material, mass(r.mass)];
    const ty = y + ROW_H * (i + 2) + 4.9;
    COLUMNS.forEach((col, c) => out.push(text(cellX(lefts[c], col), ty, 3, cells[c], col.align)));
  });
}

/** Each balloon whose anchor exists and whose component has an item number. */
export function balloonPrims(
  sheet: DrawingSheet,
  lines: LineTable,
  doc: AsmDoc,
  rows: readonly BomRow[],
  out: Prim[],
): void {
  const item = new Map(rows.map((r, i) => [r.id, i + 1]));
  for (const b of sheet.balloons ?? []) {
    const comp = doc.occurrences.find((o) => o.id === b.occ)?.comp;
    const n = comp && item.get(comp);
    const a = n && balloonAnchor(sheet, lines, doc, b);
    if (!n || !a) continue;
    const c: V2 = [a[0] + b.off[0], a[1] + b.off[1]];
    const d = Math.hypot(b.off[0], b.off[1]) || 1;
    if (d > BALLOON_R)
      out.push(line([a, [c[0] - (b.off[0] / d) * BALLOON_R, c[1] - (b.off[1] / d) * BALLOON_R]], 0.25));
    out.push(circle(a, 0.45, 0.9), circle(c, BALLOON_R, 0.35), text(c[0], c[1] + 1.25, 3.5, String(n), 'middle', true));
  }
}
