// The rules that derive a view from where the user places it: automatic scale, projected and
// section views beside, above, below or diagonal to their parent, in first or third angle.
import type { BodyInfo } from '../model/report';
import type { DrawingSheet, DrawingView, V2, V3 } from '../model/types';
import { ORIENT, SCALES, add3, cross, dot, nameOfDir, neg3, norm3, sheetSize, ydirOf } from './geom';

export type Frame = Pick<DrawingView, 'dir' | 'xdir'>;

/** Box of every body's bounding-box corners projected into the frame; 50 × 50 about 0 without bodies. */
export function projectedBox(bodies: readonly BodyInfo[], f: Frame): [number, number, number, number] {
  const y = ydirOf(f);
  let b = [Infinity, Infinity, -Infinity, -Infinity];
  for (const body of bodies) {
    const bb = body.bbox;
    if (bb.length < 6 || bb.some((v) => v === null || !Number.isFinite(v))) continue;
    const n = bb as number[];
    for (let i = 0; i < 8; i++) {
      const p: V3 = [n[i & 1 ? 3 : 0], n[i & 2 ? 4 : 1], n[i & 4 ? 5 : 2]];
      const u = dot(p, f.xdir);
      const v = dot(p, y);
      b = [Math.min(b[0], u), Math.min(b[1], v), Math.max(b[2], u), Math.max(b[3], v)];
    }
  }
  return b[0] > b[2] ? [-25, -25, 25, 25] : (b as [number, number, number, number]);
}

export function autoScale(sheet: DrawingSheet, box: readonly number[]): number {
  const [W, H] = sheetSize(sheet);
  const w = box[2] - box[0];
  const h = box[3] - box[1];
  return SCALES.find((s) => w * s < 0.33 * W && h * s < 0.38 * H) ?? 0.01;
}

export function viewSize(bodies: readonly BodyInfo[], f: Frame, scale: number): V2 {
  const b = projectedBox(bodies, f);
  return [(b[2] - b[0]) * scale, (b[3] - b[1]) * scale];
}

export function projectionOf(sheet: DrawingSheet | undefined, fallback: 'first' | 'third'): 'first' | 'third' {
  return sheet?.projection ?? fallback;
}

export interface ProjectedSpec {
  name: string;
  dir: V3;
  xdir: V3;
  x: number;
  y: number;
  iso: boolean;
}

/** Where a view projected from `p` and placed at `at` looks, and where it goes. */
export function projectedSpec(p: DrawingView, at: V2, standard: 'first' | 'third'): ProjectedSpec {
  const dx = at[0] - p.x;
  const dy = at[1] - p.y;
  const third = standard === 'third';
  const e = p.dir;
  const x = p.xdir;
  const y = ydirOf(p);
  const ax = Math.abs(dx);
  const ay = Math.abs(dy);
  if (ax > 2 * ay || ay > 2 * ax) {
    let dir: V3;
    let xdir: V3;
    if (ax > ay) {
      const right = dx > 0;
      const sideRight = third ? right : !right;
      dir = sideRight ? x : neg3(x);
      xdir = sideRight ? neg3(e) : e;
    } else {
      const above = dy < 0;
      const top = third ? above : !above;
      dir = top ? y : neg3(y);
      xdir = x;
    }
    const [vx, vy] = ax > ay ? [at[0], p.y] : [p.x, at[1]];
    return { name: nameOfDir(dir), dir, xdir, x: vx, y: vy, iso: false };
  }
  const sx = dx > 0 ? 1 : -1;
  const sy = dy < 0 ? 1 : -1;
  const dir = norm3(add3(add3(e, x, sx), y, sy));
  const xdir = norm3(cross(y, dir));
  return { name: 'Iso', dir, xdir, x: at[0], y: at[1], iso: true };
}

/** The first letter not yet used by a section view of the sheet; "A" + count mod 26 when all are. */
export function nextSectionLabel(sheet: DrawingSheet): string {
  const used = new Set(sheet.views.filter((v) => v.kind === 'section').map((v) => v.section?.label));
  for (let i = 0; i < 26; i++) {
    const l = String.fromCharCode(65 + i);
    if (!used.has(l)) return l;
  }
  return String.fromCharCode(65 + (sheet.views.filter((v) => v.kind === 'section').length % 26));
}

/** The section view cut through `cut` (parent-local) of parent `p`, placed at `at`. */
export function sectionSpec(p: DrawingView, cut: V2, at: V2, label: string): Omit<DrawingView, 'id'> {
  const dx = at[0] - p.x;
  const dy = at[1] - p.y;
  const vertical = Math.abs(dx) >= Math.abs(dy);
  const yd = ydirOf(p);
  const origin = add3(add3([0, 0, 0], p.xdir, cut[0]), yd, cut[1]);
  const dir = vertical ? (dx > 0 ? p.xdir : neg3(p.xdir)) : dy < 0 ? yd : neg3(yd);
  const xdir = vertical ? (dx > 0 ? neg3(p.dir) : p.dir) : p.xdir;
  return {
    name: `${label}-${label}`,
    kind: 'section',
    dir,
    xdir,
    x: vertical ? at[0] : p.x,
    y: vertical ? p.y : at[1],
    scale: p.scale,
    hidden: false,
    parent: p.id,
    section: { origin, label, vertical, at: vertical ? cut[0] : cut[1] },
  };
}

export const orientByName = (name: string) => ORIENT.find((o) => o.name === name) ?? ORIENT[0];
