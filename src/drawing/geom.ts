// The drawing's shared geometry: paper sizes, the standard view orientations, the scale list and
// the mapping between a view's own 2D frame (model millimetres) and the sheet (paper millimetres,
// origin top left, y down). A view's stored position is where the centre of its lines sits.
import type { DrawingSheet, DrawingView, PaperSize, V2, V3 } from '../model/types';
import type { ViewLine } from '../model/report';

/** Landscape width × height of each paper size, mm. */
export const PAPER: Readonly<Record<PaperSize, [number, number]>> = {
  A4: [297, 210],
  A3: [420, 297],
  A2: [594, 420],
  A1: [841, 594],
  A0: [1189, 841],
};

export const PAPER_SIZES = Object.keys(PAPER) as PaperSize[];

export function sheetSize(sheet: Pick<DrawingSheet, 'paper' | 'landscape'>): [number, number] {
  const [w, h] = PAPER[sheet.paper] ?? PAPER.A3;
  return sheet.landscape ? [w, h] : [h, w];
}

const s3 = Math.sqrt(3);
const s2 = Math.SQRT2;

export type OrientName = 'Front' | 'Top' | 'Right' | 'Left' | 'Back' | 'Bottom' | 'Iso';

/** The standard orientations in table order: toward the viewer, and the sheet's right. */
export const ORIENT: readonly { name: OrientName; dir: V3; xdir: V3 }[] = [
  { name: 'Front', dir: [0, 0, 1], xdir: [1, 0, 0] },
  { name: 'Top', dir: [0, 1, 0], xdir: [1, 0, 0] },
  { name: 'Right', dir: [1, 0, 0], xdir: [0, 0, -1] },
  { name: 'Left', dir: [-1, 0, 0], xdir: [0, 0, 1] },
  { name: 'Back', dir: [0, 0, -1], xdir: [-1, 0, 0] },
  { name: 'Bottom', dir: [0, -1, 0], xdir: [1, 0, 0] },
  { name: 'Iso', dir: [1 / s3, 1 / s3, 1 / s3], xdir: [1 / s2, 0, -1 / s2] },
];

export const SCALES: readonly number[] = [10, 5, 4, 2, 1, 0.5, 0.4, 0.25, 0.2, 0.1, 0.05, 0.02, 0.01];

export function scaleText(s: number): string {
  return s >= 1 ? `${s}:1` : `1:${Math.round(1 / s)}`;
}

export const dot = (a: V3, b: V3): number => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
export const cross = (a: V3, b: V3): V3 => [
  a[1] * b[2] - a[2] * b[1],
  a[2] * b[0] - a[0] * b[2],
  a[0] * b[1] - a[1] * b[0],
];
export const add3 = (a: V3, b: V3, k = 1): V3 => [a[0] + b[0] * k, a[1] + b[1] * k, a[2] + b[2] * k];
export const neg3 = (a: V3): V3 => [-a[0], -a[1], -a[2]];
export function norm3(a: V3): V3 {
  const l = Math.hypot(a[0], a[1], a[2]) || 1;
  return [a[0] / l, a[1] / l, a[2] / l];
}

/** The view's upward direction: dir × xdir. */
export const ydirOf = (v: Pick<DrawingView, 'dir' | 'xdir'>): V3 => cross(v.dir, v.xdir);

/** The ORIENT name (Iso excluded) whose direction matches, else "Auxiliary". */
export function nameOfDir(dir: V3): string {
  const hit = ORIENT.find((o) => o.name !== 'Iso' && dot(o.dir, dir) > 0.9999);
  return hit ? hit.name : 'Auxiliary';
}

/** Box of a view's lines [x0, y0, x1, y1] in view-local mm; [−10, −10, 10, 10] without lines. */
export function viewBox(lines: readonly ViewLine[] | undefined): [number, number, number, number] {
  let x0 = Infinity;
  let y0 = Infinity;
  let x1 = -Infinity;
  let y1 = -Infinity;
  for (const [, pts] of lines ?? [])
    for (const [x, y] of pts) {
      x0 = Math.min(x0, x);
      y0 = Math.min(y0, y);
      x1 = Math.max(x1, x);
      y1 = Math.max(y1, y);
    }
  return x0 > x1 ? [-10, -10, 10, 10] : [x0, y0, x1, y1];
}

/** The middle of a view's line box; (0, 0) without lines. */
export function viewCenter(lines: readonly ViewLine[] | undefined): V2 {
  if (!lines?.some((l) => l[1].length)) return [0, 0];
  const [x0, y0, x1, y1] = viewBox(lines);
  return [(x0 + x1) / 2, (y0 + y1) / 2];
}

export function toSheet(v: Pick<DrawingView, 'x' | 'y' | 'scale'>, c: V2, p: V2): V2 {
  return [v.x + (p[0] - c[0]) * v.scale, v.y - (p[1] - c[1]) * v.scale];
}

export function fromSheet(v: Pick<DrawingView, 'x' | 'y' | 'scale'>, c: V2, q: V2): V2 {
  return [(q[0] - v.x) / v.scale + c[0], -(q[1] - v.y) / v.scale + c[1]];
}

/** A view's caption: its name and scale, centred under its lines. */
export interface Caption {
  text: string;
  /** the middle of its baseline on the sheet */
  x: number;
  y: number;
  /** text height, mm */
  size: number;
}

/** The caption of a view: "FRONT (2:1)", "SECTION A-A (2:1)", "FLAT PATTERN (1:1)", 7 mm under its lines. */
export function viewCaption(v: DrawingView, own: readonly ViewLine[] | undefined): Caption {
  const name = v.kind === 'section' ? `SECTION ${v.name}` : v.kind === 'flat' ? 'FLAT PATTERN' : v.name.toUpperCase();
  const box = viewBox(own);
  const bottom = toSheet(v, viewCenter(own), [box[0], box[1]])[1];
  return { text: `${name} (${scaleText(v.scale)})`, x: v.x, y: bottom + 7, size: 3 };
}

/** The sheet box [x0, y0, x1, y1] a caption's letters take: 0.6 of its height wide each, cap height to descender. */
export function captionBox(c: Caption): [number, number, number, number] {
  const half = (c.text.length * c.size * 0.6) / 2;
  return [c.x - half, c.y - c.size, c.x + half, c.y + c.size * 0.25];
}

/** Every view whose parent chain reaches `id`, with `id` itself first. */
export function viewFamily(views: readonly DrawingView[], id: string): string[] {
  const out = [id];
  for (let i = 0; i < out.length; i++)
    for (const v of views) if (v.parent === out[i] && !out.includes(v.id)) out.push(v.id);
  return out;
}
