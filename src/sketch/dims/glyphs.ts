// Constraint glyphs: the small icon labels that show the relations of a sketch. Each relation is
// anchored at its first reference (a line's midpoint, the top of a circle or arc, or a point);
// glyphs sharing an anchor line up to its right. Some relations repeat at a second line.
import type { ConstraintKind, SketchData, SkConstraint, V2 } from '../../model/types';
import { mid2, SketchIndex } from '../snap/geom';
import { isDimension } from './prepare';

/** "pointOnLine" → "Point On Line constraint". */
export function glyphTooltip(kind: ConstraintKind): string {
  const words = kind.replace(/([A-Z])/g, ' $1').split(' ');
  return `${words.map((w) => w.charAt(0).toUpperCase() + w.slice(1)).join(' ')} constraint`;
}

const REPEATED: ReadonlySet<ConstraintKind> = new Set([
  'parallel',
  'perpendicular',
  'equal',
  'tangent',
  'collinear',
  'concentric',
]);

export interface GlyphPlace {
  constraint: string;
  kind: ConstraintKind;
  /** the anchor in sketch units */
  at: V2;
  /** the screen offset from the anchor in pixels (right, down) */
  px: V2;
}

function anchorOf(ix: SketchIndex, id: string): V2 | null {
  const l = ix.line(id);
  if (l) return mid2(l[0], l[1]);
  const rd = ix.round(id);
  if (rd) return [rd.c[0], rd.c[1] + rd.r];
  const p = ix.pos(id);
  if (p) return p;
  const e = ix.entities.get(id);
  if (e && (e.kind === 'point' || e.kind === 'text')) return ix.pos(e.p);
  if (e && e.kind === 'ellipse') return ix.pos(e.c);
  return null;
}

/** Where every relation's glyph goes (dimensions are drawn separately). */
export function glyphPlaces(sketch: SketchData): GlyphPlace[] {
  const ix = new SketchIndex(sketch);
  const count = new Map<string, number>();
  const out: GlyphPlace[] = [];
  const place = (c: SkConstraint, anchorId: string): void => {
    const at = anchorOf(ix, anchorId);
    if (!at) return;
    const key = `${at[0]},${at[1]}`;
    const k = count.get(key) ?? 0;
    count.set(key, k + 1);
    out.push({ constraint: c.id, kind: c.kind, at, px: [12 + 21 * k, 12] });
  };
  for (const c of sketch.constraints) {
    if (isDimension(c) || !c.refs.length) continue;
    place(c, c.kind === 'symmetric' ? (c.refs[2] ?? c.refs[0]) : c.refs[0]);
    if (REPEATED.has(c.kind) && c.refs[1] && ix.line(c.refs[1])) place(c, c.refs[1]);
  }
  return out;
}
