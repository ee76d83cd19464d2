// How the sketch editor draws each thing: the look of an entity (selected, hovered, construction,
// a fully fixed line, or plain) and of each point mark, in colours and screen pixels. Plain
// geometry takes the palette's sketch colour, or its "done" colour once the sketch is fully
// constrained and solvable.
import type { SketchData, SkEntity, V2 } from '../../../model/types';

export const SELECTED = 0xff4fd8;
export const HOVERED = 0xff9fe9;
export const FIXED = 0xf5c542;
export const CENTRE = 0x34c759;
export const OPEN_END = 0xff453a;
export const AXIS_X = 0xff453a;
export const AXIS_Y = 0x34c759;
export const AXIS_OPACITY = 0.35;
export const AXIS_HALF = 5000;
export const REGION_OPACITY = 0.14;

export type EntityLook = 'selected' | 'hovered' | 'construction' | 'fixed' | 'plain';

/** Line widths in pixels by look. */
export const LINE_PX: Readonly<Record<EntityLook, number>> = {
  selected: 4,
  hovered: 3,
  construction: 2,
  fixed: 2,
  plain: 2,
};

export interface Picked {
  selected: ReadonlySet<string>;
  hovered: string | null;
}

/** The look of an entity: selection first, then the hover, construction and fixed lines. */
export function entityLook(e: SkEntity, fixed: ReadonlySet<string>, picked: Picked): EntityLook {
  if (picked.selected.has(e.id)) return 'selected';
  if (picked.hovered === e.id) return 'hovered';
  if (e.construction) return 'construction';
  if (e.kind === 'line' && fixed.has(e.p1) && fixed.has(e.p2)) return 'fixed';
  return 'plain';
}

export type MarkKind = 'plain' | 'fixed' | 'centre' | 'origin' | 'picked' | 'open';

/** Size in pixels and colour (null: the colour of plain lines) of each point mark. */
export const MARK_LOOK: Readonly<Record<MarkKind, { px: number; color: number | null }>> = {
  plain: { px: 6, color: null },
  fixed: { px: 6, color: FIXED },
  centre: { px: 9, color: CENTRE },
  origin: { px: 8, color: FIXED },
  picked: { px: 10, color: SELECTED },
  open: { px: 13, color: OPEN_END },
};

export const ORIGIN_ID = 'o';

/** Every sketch point with the kind of its mark. */
export function pointMarks(s: SketchData, picked: Picked): { p: V2; kind: MarkKind }[] {
  const centres = new Set<string>();
  const pickedPts = new Set<string>();
  const isPicked = (id: string) => picked.selected.has(id) || picked.hovered === id;
  for (const e of s.entities) {
    if (e.kind !== 'point') continue;
    if (e.center) centres.add(e.p);
    if (isPicked(e.id)) pickedPts.add(e.p);
  }
  return s.points.map((q) => {
    const p: V2 = [q.x, q.y];
    if (isPicked(q.id) || pickedPts.has(q.id)) return { p, kind: 'picked' };
    if (q.id === ORIGIN_ID) return { p, kind: 'origin' };
    if (centres.has(q.id)) return { p, kind: 'centre' };
    return { p, kind: q.fixed ? 'fixed' : 'plain' };
  });
}
