// The primitives of a sheet, in drawing order: frame and title block, projection symbol, the
// views' lines with section hatching, labels and cut lines, dimensions, notes, then the extras.
import type { LenUnit } from '../../model/types';
import type { DrawingDim, DrawingSheet, DrawingView, V2 } from '../../model/types';
import { useStore } from '../../model/store';
import { drawingSources } from '../source';
import { sheetSize, toSheet, viewBox, viewCaption, viewCenter } from '../geom';
import { useDrawing, type LineTable } from '../store';
import { hatchLoops, joinLoops } from './hatch';
import type { Layer, Prim } from './prims';

/** A dimension value: mm rounded to 2 decimals, shortest; inches with 3 decimals, no leading zero. */
export function fmt(mm: number, unit: LenUnit = useStore.getState().units): string {
  if (unit === 'in') {
    const t = (mm / 25.4).toFixed(3);
    return t.replace(/^(-?)0\./, '$1.');
  }
  return String(Math.round(mm * 100) / 100);
}

export interface SheetContext {
  unit: LenUnit;
  projection: 'first' | 'third';
}

const defaultContext = (): SheetContext => ({
  unit: useStore.getState().units,
  projection: useDrawing.getState().projection,
});

const pl = (pts: V2[], w: number, layer: Layer, more: Partial<Prim> = {}): Prim =>
  ({ t: 'pl', pts, w, layer, ...more }) as Prim;

function circle(cx: number, cy: number, r: number): V2[] {
  return Array.from({ length: 33 }, (_, i): V2 => [
    cx + r * Math.cos((2 * Math.PI * i) / 32),
    cy + r * Math.sin((2 * Math.PI * i) / 32),
  ]);
}

function frame(sheet: DrawingSheet, ctx: SheetContext, out: Prim[]): void {
  const [W, H] = sheetSize(sheet);
  out.push(
    pl(
      [
        [20, 10],
        [W - 10, 10],
        [W - 10, H - 10],
        [20, H - 10],
      ],
      0.7,
      'FRAME',
      { closed: true },
    ),
  );
  const tx = W - 190;
  const ty = H - 46;
  out.push(
    pl(
      [
        [tx, ty],
        [tx + 180, ty],
        [tx + 180, ty + 36],
        [tx, ty + 36],
      ],
      0.5,
      'FRAME',
      { closed: true },
    ),
  );
  for (const y of [ty + 12, ty + 24])
    out.push(
      pl(
        [
          [tx, y],
          [tx + 180, y],
        ],
        0.25,
        'FRAME',
      ),
    );
  for (const x of [tx + 60, tx + 120])
    out.push(
      pl(
        [
          [x, ty + 12],
          [x, ty + 36],
        ],
        0.25,
        'FRAME',
      ),
    );
  const t = sheet.title;
  out.push({ t: 'text', x: tx + 3, y: ty + 8.5, s: 5, text: t.title || 'Untitled', bold: true, layer: 'TITLE' });
  out.push({ t: 'text', x: tx + 177, y: ty + 8.5, s: 3.5, text: t.company, bold: true, anchor: 'end', layer: 'TITLE' });
  const cells: [number, number, string, string][] = [
    [tx, ty + 12, 'PART NUMBER', t.partNo],
    [tx + 60, ty + 12, 'MATERIAL', t.material],
    [tx + 120, ty + 12, 'SCALE', t.scale],
    [tx, ty + 24, 'DRAWN BY', t.drawnBy],
    [tx + 60, ty + 24, 'DATE', t.date],
    [tx + 120, ty + 24, 'SHEET / SIZE', `${sheet.name.replace(/^Sheet:/, '')} · ${sheet.paper}`],
  ];
  for (const [x, y, label, value] of cells) {
    out.push({ t: 'text', x: x + 2, y: y + 4, s: 1.8, text: label, layer: 'TITLE' });
    out.push({ t: 'text', x: x + 2, y: y + 9.5, s: 3, text: value, layer: 'TITLE' });
  }
  const x = tx - 26;
  const y = ty + 10;
  const first = (sheet.projection ?? ctx.projection) === 'first';
  const cone = (o: number): V2[] => [
    [x + o, y - 4],
    [x + o + 8, y - 6],
    [x + o + 8, y + 6],
    [x + o, y + 4],
  ];
  const cx = first ? 16 : 2;
  out.push(pl(cone(first ? 0 : 12), 0.35, 'FRAME', { closed: true }));
  out.push(pl(circle(x + cx, y, 6), 0.35, 'FRAME'), pl(circle(x + cx, y, 4), 0.35, 'FRAME'));
  if (ctx.unit === 'in')
    out.push({
      t: 'text',
      x: tx,
      y: ty - 2.5,
      s: 2.5,
      text: 'UNLESS OTHERWISE SPECIFIED DIMENSIONS ARE IN INCHES',
      layer: 'TITLE',
    });
}

function drawView(sheet: DrawingSheet, v: DrawingView, lines: LineTable, out: Prim[]): void {
  const own = lines[v.id] ?? [];
  const c = viewCenter(own);
  const bounds: V2[][] = [];
  for (const [kind, pts] of own) {
    const s = pts.map((p) => toSheet(v, c, p));
    if (kind === 3) {
      if (v.hidden) out.push(pl(s, 0.25, 'HIDDEN', { dash: [2, 1] }));
    } else if (kind === 1) out.push(pl(s, 0.18, 'TANGENT', { color: '#888' }));
    else if (kind === 4) {
      out.push(pl(s, 0.5, 'VISIBLE'));
      bounds.push(s);
    } else if ((kind as number) === 5) out.push(pl(s, 0.25, 'BEND', { dash: [6, 1.5, 1, 1.5] }));
    else out.push(pl(s, 0.5, 'VISIBLE'));
  }
  for (const seg of hatchLoops(joinLoops(bounds), 2.5)) out.push(pl(seg, 0.18, 'HATCH'));
  const caption = viewCaption(v, own);
  out.push({
    t: 'text',
    x: caption.x,
    y: caption.y,
    s: caption.size,
    text: caption.text,
    anchor: 'middle',
    layer: 'TEXT',
  });
  const p = sheet.views.find((w) => w.id === v.parent);
  if (v.kind !== 'section' || !v.section || !p) return;
  const pl2 = lines[p.id] ?? [];
  const pc = viewCenter(pl2);
  const [x0, y0, x1, y1] = viewBox(pl2);
  const pad = 6 / p.scale;
  const at = v.section.at;
  const [a, b] = v.section.vertical
    ? [toSheet(p, pc, [at, y0 - pad]), toSheet(p, pc, [at, y1 + pad])]
    : [toSheet(p, pc, [x0 - pad, at]), toSheet(p, pc, [x1 + pad, at])];
  out.push(pl([a, b], 0.35, 'CUT', { dash: [8, 1.5, 1, 1.5] }));
  const [la, lb]: V2[] = v.section.vertical
    ? [
        [a[0], a[1] + 5],
        [b[0], b[1] - 2],
      ]
    : [
        [a[0] - 4, a[1] + 1],
        [b[0] + 4, b[1] + 1],
      ];
  for (const [x, y] of [la, lb])
    out.push({ t: 'text', x, y, s: 4, text: v.section.label, bold: true, anchor: 'middle', layer: 'TEXT' });
}

function arrow(t: V2, u: V2): Prim {
  const n: V2 = [-u[1], u[0]];
  return pl(
    [
      t,
      [t[0] - 3 * u[0] + 0.8 * n[0], t[1] - 3 * u[1] + 0.8 * n[1]],
      [t[0] - 3 * u[0] - 0.8 * n[0], t[1] - 3 * u[1] - 0.8 * n[1]],
    ],
    0.25,
    'DIM',
    { closed: true },
  );
}

function drawDim(sheet: DrawingSheet, d: DrawingDim, lines: LineTable, ctx: SheetContext, out: Prim[]): void {
  const v = sheet.views.find((w) => w.id === d.view);
  if (!v) return;
  const c = viewCenter(lines[v.id]);
  const A = toSheet(v, c, d.a);
  const B = toSheet(v, c, d.b);
  if (d.kind === 'radius' || d.kind === 'diameter') {
    const r = Math.hypot(d.b[0] - d.a[0], d.b[1] - d.a[1]);
    const L = Math.hypot(B[0] - A[0], B[1] - A[1]) || 1;
    const u: V2 = [(B[0] - A[0]) / L, (B[1] - A[1]) / L];
    const dia = d.kind === 'diameter';
    const start: V2 = dia ? [A[0] - L * u[0], A[1] - L * u[1]] : A;
    const end: V2 = [B[0] + d.offset * u[0], B[1] + d.offset * u[1]];
    out.push(pl([start, end], 0.25, 'DIM'), arrow(B, u));
    if (dia) out.push(arrow(start, [-u[0], -u[1]]));
    const text = d.text ?? (dia ? `Ø${fmt(2 * r, ctx.unit)}` : `R${fmt(r, ctx.unit)}`);
    const right = u[0] >= 0;
    out.push({
      t: 'text',
      x: end[0] + (right ? 1 : -1),
      y: end[1] - 1,
      s: 3.5,
      text,
      anchor: right ? 'start' : 'end',
      layer: 'DIM',
    });
    return;
  }
  let dvec: V2 = d.kind === 'horizontal' ? [1, 0] : d.kind === 'vertical' ? [0, 1] : [B[0] - A[0], B[1] - A[1]];
  const len = Math.hypot(dvec[0], dvec[1]) || 1;
  dvec = [dvec[0] / len, dvec[1] / len];
  const n: V2 = [-dvec[1], dvec[0]];
  const P = (t: number, o: number): V2 => [A[0] + t * dvec[0] + o * n[0], A[1] + t * dvec[1] + o * n[1]];
  const ab: V2 = [B[0] - A[0], B[1] - A[1]];
  const tb = ab[0] * dvec[0] + ab[1] * dvec[1];
  const ob = ab[0] * n[0] + ab[1] * n[1];
  const o = d.offset;
  const D1 = P(0, o);
  const D2 = P(tb, o);
  const dir = tb >= 0 ? 1 : -1;
  out.push(
    pl([D1, D2], 0.25, 'DIM'),
    arrow(D1, [-dvec[0] * dir, -dvec[1] * dir]),
    arrow(D2, [dvec[0] * dir, dvec[1] * dir]),
  );
  for (const [t, o0] of [
    [0, 0],
    [tb, ob],
  ]) {
    const s = Math.sign(o - o0) || 1;
    out.push(pl([P(t, o0 + s), P(t, o + 2 * s)], 0.25, 'DIM'));
  }
  const text = d.text ?? fmt(Math.abs(tb) / v.scale, ctx.unit);
  const mid: V2 = [(D1[0] + D2[0]) / 2, (D1[1] + D2[1]) / 2];
  if (Math.abs(dvec[1]) > Math.abs(dvec[0]))
    out.push({ t: 'text', x: mid[0] - 1.5, y: mid[1], s: 3.5, text, anchor: 'end', layer: 'DIM' });
  else out.push({ t: 'text', x: mid[0], y: mid[1] - 1.2, s: 3.5, text, anchor: 'middle', layer: 'DIM' });
}

export function buildSheet(sheet: DrawingSheet, lines: LineTable, ctx: SheetContext = defaultContext()): Prim[] {
  const out: Prim[] = [];
  frame(sheet, ctx, out);
  for (const v of sheet.views) drawView(sheet, v, lines, out);
  for (const d of sheet.dims) drawDim(sheet, d, lines, ctx, out);
  for (const n of sheet.notes)
    if (n.text.trim()) out.push({ t: 'text', x: n.x, y: n.y, s: n.size, text: n.text, layer: 'TEXT' });
  for (const source of drawingSources()) source.prims?.(sheet, lines, out);
  return out;
}
