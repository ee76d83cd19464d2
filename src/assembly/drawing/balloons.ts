// Placing item balloons: by a click on a part's edge in a view, and Auto Balloon, which gives every
// part shown in a view that has none yet one balloon, set 12 mm outside the view's box on the side
// nearest to its part (above the view where below it the caption is in the way), its leader ending
// on a shown edge of its part clear of the other parts' edges and, where it can, not over the
// caption. Along a side the balloons keep their parts' order, at least 16 mm apart (a balloon's
// width between two), each crowded run centred on its parts; a balloon or leader that would cross a
// caption of the sheet moves on along its side until clear.
import { drawingActions } from '../../drawing/actions';
import { captionBox, toSheet, viewBox, viewCaption, viewCenter } from '../../drawing/geom';
import { activeSheet, useDrawing } from '../../drawing/store';
import type { DrawingSheet, DrawingView, V2 } from '../../model/types';
import { useStore } from '../../model/store';
import { bom } from '../components';
import { useAsm } from '../state';
import type { AsmDoc, Occurrence } from '../types';
import { leaderEnd, sheetEdges } from './leaderEnd';
import { BALLOON_R } from './prims';
import { balloonAnchor, edgeSamples, seenPoints, type Balloon, type SeenPoint } from './sheetGeometry';

const OUTSIDE = 12;
/** Between balloon centres along a side: a balloon's width of paper between two. */
export const PITCH = 4 * BALLOON_R;
/** Paper kept between a caption and a balloon or leader. */
const CLEAR = 1.5;
/** How far (mm) a balloon may move on along its side to get clear of the captions. */
const MAX_SHIFT = 400;
const PICK_MM = 6;

type Box = readonly [number, number, number, number];

export const newBalloonId = (index?: number): string => `bl${Date.now().toString(36)}${index ?? ''}`;

/** Every visible edge point of every visible occurrence in a view, by occurrence. */
function seenByOcc(view: DrawingView, doc: AsmDoc): { occ: Occurrence; seen: SeenPoint[] }[] {
  const lines = useDrawing.getState().lines[view.id];
  if (!lines?.length) return [];
  const results = useAsm.getState().results;
  const samples = new Map<string, ReturnType<typeof edgeSamples>>();
  return doc.occurrences
    .filter((o) => !o.hidden)
    .map((occ) => {
      if (!samples.has(occ.comp)) samples.set(occ.comp, edgeSamples(results[occ.comp]));
      return { occ, seen: seenPoints(view, lines, occ, samples.get(occ.comp)!) };
    });
}

/** A click in balloon mode: a balloon on the nearest shown part edge within 6 mm, up and right. */
export function balloonAt(sheet: DrawingSheet, at: V2): void {
  const doc = useAsm.getState().doc;
  let best: { d: number; view: string; occ: string; p: Balloon['p'] } | null = null;
  for (const view of sheet.views)
    for (const { occ, seen } of doc ? seenByOcc(view, doc) : [])
      for (const s of seen) {
        const d = Math.hypot(s.at[0] - at[0], s.at[1] - at[1]);
        if (d <= PICK_MM && (!best || d < best.d)) best = { d, view: view.id, occ: occ.id, p: s.p };
      }
  if (!best) {
    useStore.getState().toast("Click on a part's edge in a view", 'error');
    return;
  }
  const balloon: Balloon = { id: newBalloonId(), view: best.view, occ: best.occ, p: best.p, off: [12, -12] };
  drawingActions.updateSheet((s) => {
    s.balloons = [...(s.balloons ?? []), balloon];
  });
}

type Side = 'left' | 'right' | 'top' | 'bottom';
const SIDES: readonly Side[] = ['left', 'right', 'top', 'bottom'];

/** The side of the box [left, top, right, bottom] a sheet point is nearest to (the first on ties). */
export function sideOf(box: readonly number[], q: V2): Side {
  const [left, top, right, bottom] = box;
  const d = [q[0] - left, right - q[0], q[1] - top, bottom - q[1]];
  return SIDES[d.indexOf(Math.min(...d))];
}

const along = (side: Side, q: V2) => (side === 'left' || side === 'right' ? q[1] : q[0]);

/**
 * Positions along a side for balloons whose parts lie at the sorted positions `at`: each where its
 * part is, unless neighbours crowd it; a crowded run sits `pitch` apart, centred on its parts.
 */
export function spread(at: readonly number[], pitch = PITCH): number[] {
  const runs: { n: number; sum: number }[] = [];
  const lo = (r: { n: number; sum: number }) => r.sum / r.n - ((r.n - 1) / 2) * pitch;
  const hi = (r: { n: number; sum: number }) => r.sum / r.n + ((r.n - 1) / 2) * pitch;
  for (const a of at) {
    runs.push({ n: 1, sum: a });
    while (runs.length > 1 && hi(runs[runs.length - 2]) + pitch > lo(runs[runs.length - 1]) + 1e-9) {
      const last = runs.pop()!;
      runs[runs.length - 1].n += last.n;
      runs[runs.length - 1].sum += last.sum;
    }
  }
  return runs.flatMap((r) => Array.from({ length: r.n }, (_, k) => lo(r) + k * pitch));
}

/** Whether the segment from a to b passes through the box. */
function segmentHits(a: V2, b: V2, [x0, y0, x1, y1]: Box): boolean {
  let t0 = 0;
  let t1 = 1;
  const d = [b[0] - a[0], b[1] - a[1]];
  for (const [p, q] of [
    [-d[0], a[0] - x0],
    [d[0], x1 - a[0]],
    [-d[1], a[1] - y0],
    [d[1], y1 - a[1]],
  ]) {
    if (p === 0) {
      if (q < 0) return false;
    } else if (p < 0) t0 = Math.max(t0, q / p);
    else t1 = Math.min(t1, q / p);
  }
  return t0 <= t1;
}

/** Whether a balloon centred at c, with its leader from `anchor`, covers any of the boxes. */
function covers(boxes: readonly Box[], anchor: V2, c: V2): boolean {
  return boxes.some(([x0, y0, x1, y1]) => {
    const dx = Math.max(x0 - c[0], 0, c[0] - x1);
    const dy = Math.max(y0 - c[1], 0, c[1] - y1);
    return (
      Math.hypot(dx, dy) < BALLOON_R + CLEAR || segmentHits(anchor, c, [x0 - CLEAR, y0 - CLEAR, x1 + CLEAR, y1 + CLEAR])
    );
  });
}

/** Whether a point's balloon would go below the view, over its caption. */
function overCaption(box: readonly number[], caption: Box, q: V2): boolean {
  const reach = BALLOON_R + CLEAR;
  return sideOf(box, q) === 'bottom' && q[0] >= caption[0] - reach && q[0] <= caption[2] + reach;
}

/**
 * The side a part's balloon goes to: the nearest, but above the view where below it the caption
 * is in the way (to the left or right, its leader would run along the parts at the bottom edge).
 */
function sideFor(box: readonly number[], caption: Box, q: V2): Side {
  return overCaption(box, caption, q) ? 'top' : sideOf(box, q);
}

function centreAt(box: readonly number[], side: Side, pos: number): V2 {
  const [left, top, right, bottom] = box;
  if (side === 'left') return [left - OUTSIDE, pos];
  if (side === 'right') return [right + OUTSIDE, pos];
  return side === 'top' ? [pos, top - OUTSIDE] : [pos, bottom + OUTSIDE];
}

function viewToBalloon(sheet: DrawingSheet, id?: string): DrawingView | undefined {
  const selected = useDrawing.getState().selected;
  return (
    sheet.views.find((v) => v.id === id) ??
    sheet.views.find((v) => v.id === selected) ??
    sheet.views.find((v) => v.kind === 'base') ??
    sheet.views[0]
  );
}

/** Auto Balloon: one balloon for every part of the bill of materials shown in the view. */
export function autoBalloon(viewId?: string): void {
  const toast = useStore.getState().toast;
  const sheet = activeSheet();
  const doc = useAsm.getState().doc;
  const view = sheet && viewToBalloon(sheet, viewId);
  const lines = view && useDrawing.getState().lines[view.id];
  if (!sheet || !doc || !view || !lines?.length) {
    toast('Place a view first (Base View), then Auto Balloon it', 'error');
    return;
  }
  const all = useDrawing.getState().lines;
  const own = (sheet.balloons ?? []).filter((b) => b.view === view.id);
  const done = new Set(own.map((b) => doc.occurrences.find((o) => o.id === b.occ)?.comp));
  const rows = bom();
  const todo = rows.filter((r) => !done.has(r.id));
  const seen = seenByOcc(view, doc);
  const results = useAsm.getState().results;
  const edges = seen.map(({ occ }) => sheetEdges(view, lines, occ, results[occ.comp]));
  const [x0, y0, x1, y1] = viewBox(lines);
  const c = viewCenter(lines);
  const [left, top] = toSheet(view, c, [x0, y1]);
  const [right, bottom] = toSheet(view, c, [x1, y0]);
  const box = [left, top, right, bottom];
  const ownCaption = captionBox(viewCaption(view, lines));
  const anchors: { occ: string; pt: SeenPoint }[] = [];
  for (const row of todo) {
    let best = -1;
    seen.forEach((s, i) => {
      if (s.occ.comp === row.id && s.seen.length && (best < 0 || s.seen.length > seen[best].seen.length)) best = i;
    });
    if (best < 0) continue;
    const others = edges.filter((_, i) => i !== best).flat();
    // a leader from over the caption would have to pass it: the part's other edges first
    const free = seen[best].seen.filter((s) => !overCaption(box, ownCaption, s.at));
    const pt = leaderEnd(free.length ? free : seen[best].seen, others);
    if (pt) anchors.push({ occ: seen[best].occ.id, pt });
  }
  if (!anchors.length) {
    toast(
      rows.some((r) => done.has(r.id)) ? 'Every part in this view has a balloon' : 'No part is visible in this view',
      'error',
    );
    return;
  }
  const taken: Record<Side, number[]> = { left: [], right: [], top: [], bottom: [] };
  for (const b of own) {
    const a = balloonAnchor(sheet, all, doc, b);
    if (!a) continue;
    const centre: V2 = [a[0] + b.off[0], a[1] + b.off[1]];
    const side = sideOf(box, centre);
    taken[side].push(along(side, centre));
  }
  const captions = sheet.views.map((v): Box => captionBox(viewCaption(v, all[v.id])));
  const made: Balloon[] = [];
  for (const side of SIDES) {
    const group = anchors
      .filter((a) => sideFor(box, ownCaption, a.pt.at) === side)
      .sort((a, b) => along(side, a.pt.at) - along(side, b.pt.at));
    const wanted = spread(group.map((a) => along(side, a.pt.at)));
    let last = -Infinity;
    group.forEach((a, i) => {
      // on along the side, keeping the order, past balloons already there and the captions
      let pos = Math.max(wanted[i], last + PITCH);
      for (
        let moved = 0;
        moved < MAX_SHIFT &&
        (taken[side].some((t) => Math.abs(t - pos) < PITCH) || covers(captions, a.pt.at, centreAt(box, side, pos)));
        moved += 0.5
      )
        pos += 0.5;
      last = pos;
      taken[side].push(pos);
      const centre = centreAt(box, side, pos);
      made.push({
        id: newBalloonId(made.length),
        view: view.id,
        occ: a.occ,
        p: a.pt.p,
        off: [centre[0] - a.pt.at[0], centre[1] - a.pt.at[1]],
      });
    });
  }
  drawingActions.updateSheet((s) => {
    s.balloons = [...(s.balloons ?? []), ...made];
  });
  toast(made.length === 1 ? '1 balloon added' : `${made.length} balloons added`);
}
