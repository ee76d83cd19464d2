// The operations on the drawing: sheets, placing and moving views, scale, dimensions, notes,
// deletion and the refresh that fetches each view's projected lines. Every change of a sheet goes
// through `updateSheet`, which copies the active sheet, changes the copy and marks the document
// changed.
import { hasKernel, kernelDoc, projectDocViews, type ViewRequest } from '../kernel/api';
import { activeFeatures, newId, useStore } from '../model/store';
import type { ViewLine } from '../model/report';
import type { DrawingDim, DrawingSheet, DrawingView, V2 } from '../model/types';
import { drawingSources, firstAnswer, sourceProjection } from './source';
import { forgetAllProjected, forgetProjected, noteProjected, partSource, projectedFrom } from './sources';
import { viewFamily } from './geom';
import { drawingBurst, dragSequence, onHistoryApplied } from './history';
import {
  autoScale,
  nextSectionLabel,
  orientByName,
  projectedBox,
  projectedSpec,
  projectionOf,
  sectionSpec,
} from './rules';
import { activeSheet, drawingEdits, useDrawing, type LineTable } from './store';
import { scaleText, sheetSize } from './geom';
import { exportDxfFile, exportPdfFile, exportSvgFile } from './export/files';
import { printSheet } from './export/print';

/** Today as YYYY-MM-DD in local time. */
export function localDate(d = new Date()): string {
  const p = (n: number) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}`;
}

export function blankSheet(n: number): DrawingSheet {
  const s = useStore.getState();
  const material = firstAnswer((source) => source.titleMaterial?.()) ?? s.material ?? '';
  return {
    id: newId('sh'),
    name: `Sheet:${n}`,
    paper: 'A3',
    landscape: true,
    views: [],
    dims: [],
    notes: [],
    title: {
      title: s.docName,
      drawnBy: '',
      material,
      partNo: s.docName,
      scale: '1:1',
      date: localDate(),
      company: 'Vimrek',
    },
    projection: n === 1 && s.units === 'in' ? 'third' : useDrawing.getState().projection,
  };
}

function updateSheet(change: (sheet: DrawingSheet) => void): void {
  const d = useDrawing.getState();
  const cur = activeSheet(d);
  if (!cur) return;
  const copy = structuredClone(cur);
  change(copy);
  const sheets = d.sheets.slice();
  sheets[d.active] = copy;
  drawingEdits.setSheets(sheets);
  useStore.getState().markUnsaved();
}

const bodies = () => useStore.getState().result?.bodies ?? [];
const near = (a: number, b: number) => Math.abs(a - b) < 1e-6;

let refreshing = 0;

async function refresh(ids?: readonly string[], sheetArg?: DrawingSheet): Promise<void> {
  const sheet = sheetArg ?? activeSheet();
  if (!sheet) return;
  const views = sheet.views.filter((v) => !ids || ids.includes(v.id));
  const found: LineTable = {};
  const flat = useStore.getState().result?.flat;
  for (const v of views.filter((w) => w.kind === 'flat'))
    if (flat)
      found[v.id] = [
        ...flat.outline.map((o): ViewLine => [0, o.map((p): V2 => [p[0], p[1]])]),
        ...flat.bends.map((b): ViewLine => [5 as ViewLine[0], [b.a, b.b]]),
      ];
  const request = (v: DrawingView): ViewRequest => ({
    dir: v.dir,
    x: v.xdir,
    ...(v.kind === 'section' && v.section ? { section: { origin: v.section.origin } } : {}),
  });
  // Views whose lines the service projected from this very part are left as they are.
  const state = useStore.getState();
  const part = partSource(kernelDoc(activeFeatures(state)), state.result);
  const shown = useDrawing.getState().lines;
  const model = views.filter((v) => v.kind !== 'flat' && !(shown[v.id] && projectedFrom(v.id, part, request(v))));
  const write = () => {
    // each refresh writes only the views it asked for, so overlapping ones do not erase each other
    if (Object.keys(found).length) drawingEdits.addLines(found);
  };
  if (!model.length) return write();
  if (!hasKernel()) {
    write();
    useStore.getState().toast('Drawing views need the desktop app (kernel)', 'error');
    return;
  }
  const requests = model.map(request);
  refreshing++;
  drawingEdits.setBusy(true);
  try {
    // a source may project the views by itself; only the service's answers are noted
    const own = await sourceProjection(requests);
    const answers = own ?? (await projectDocViews(part.doc, requests));
    model.forEach((v, i) => {
      const a = answers[i];
      forgetProjected(v.id);
      if (!a) return;
      found[v.id] = a.lines ?? [];
      if (a.error) useStore.getState().toast(`${v.name}: ${a.error}`, 'error');
      else if (!own) noteProjected(v.id, part, requests[i]);
    });
  } catch (e) {
    useStore.getState().toast(`Projection failed: ${e instanceof Error ? e.message : String(e)}`, 'error');
  } finally {
    write();
    refreshing--;
    drawingEdits.setBusy(refreshing > 0);
  }
}

function ensureSheet(): void {
  if (!useDrawing.getState().sheets.length) drawingEdits.appendSheet(blankSheet(1));
}

function addSheet(): void {
  drawingEdits.appendSheet(blankSheet(useDrawing.getState().sheets.length + 1));
  useStore.getState().markUnsaved();
}

function append(view: Omit<DrawingView, 'id'>, select: boolean): string {
  const id = newId('v');
  updateSheet((s) => s.views.push({ id, ...view }));
  if (select) drawingEdits.select(id);
  void refresh([id]);
  return id;
}

function placeBase(at: V2, orient = 'Front'): string | null {
  ensureSheet();
  const sheet = activeSheet();
  if (!sheet) return null;
  const o = orientByName(orient);
  const scale = autoScale(sheet, projectedBox(bodies(), o));
  const first = !sheet.views.length;
  const id = newId('v');
  updateSheet((s) => {
    s.views.push({
      id,
      name: o.name,
      kind: 'base',
      dir: o.dir,
      xdir: o.xdir,
      x: at[0],
      y: at[1],
      scale,
      hidden: o.name !== 'Iso',
    });
    if (first) s.title.scale = scaleText(scale);
  });
  drawingEdits.select(id);
  void refresh([id]);
  return id;
}

function placeProjected(parentId: string, at: V2): string | null {
  const d = useDrawing.getState();
  const sheet = activeSheet(d);
  const p = sheet?.views.find((v) => v.id === parentId);
  if (!sheet || !p) return null;
  const spec = projectedSpec(p, at, projectionOf(sheet, d.projection));
  return append(
    {
      name: spec.name,
      kind: 'projected',
      dir: spec.dir,
      xdir: spec.xdir,
      x: spec.x,
      y: spec.y,
      scale: p.scale,
      hidden: spec.iso ? false : p.hidden,
      parent: p.id,
    },
    false,
  );
}

function placeSection(parentId: string, cut: V2, at: V2): string | null {
  const sheet = activeSheet();
  const p = sheet?.views.find((v) => v.id === parentId);
  if (!sheet || !p) return null;
  return append(sectionSpec(p, cut, at, nextSectionLabel(sheet)), false);
}

function addFlatView(): string | null {
  if (!useStore.getState().result?.flat) {
    useStore.getState().toast('No sheet metal flat pattern in this part', 'error');
    return null;
  }
  ensureSheet();
  const sheet = activeSheet();
  if (!sheet) return null;
  const [W, H] = sheetSize(sheet);
  return append(
    {
      name: 'Flat Pattern',
      kind: 'flat',
      dir: [0, 0, 1],
      xdir: [1, 0, 0],
      x: 0.3 * W,
      y: 0.35 * H,
      scale: 1,
      hidden: false,
    },
    false,
  );
}

function moveView(id: string, to: V2): void {
  drawingBurst(`move:${id}:${dragSequence()}`);
  updateSheet((s) => {
    const v = s.views.find((w) => w.id === id);
    if (!v) return;
    const parent = s.views.find((w) => w.id === v.parent);
    let [nx, ny] = to;
    if (parent && v.kind === 'projected' && v.name !== 'Iso') {
      if (near(v.y, parent.y)) ny = v.y;
      else if (near(v.x, parent.x)) nx = v.x;
    }
    const dx = nx - v.x;
    const dy = ny - v.y;
    const follow = (m: DrawingView, ox: number, oy: number) => {
      for (const c of s.views)
        if (c.parent === m.id && c.kind !== 'flat' && (near(c.x, ox) || near(c.y, oy))) {
          const [cx, cy] = [c.x, c.y];
          c.x += dx;
          c.y += dy;
          follow(c, cx, cy);
        }
    };
    const [ox, oy] = [v.x, v.y];
    v.x = nx;
    v.y = ny;
    follow(v, ox, oy);
  });
}

/** A note dragged to `to`; one undo step per drag, told apart by where the drag began. */
function moveNote(id: string, to: V2, from: V2): void {
  drawingBurst(`note:${id}:${from.join(',')}`);
  updateSheet((s) => {
    const n = s.notes.find((m) => m.id === id);
    if (n) [n.x, n.y] = to;
  });
}

function setScale(id: string, scale: number): void {
  updateSheet((s) => {
    const fam = viewFamily(s.views, id);
    for (const v of s.views) if (fam.includes(v.id)) v.scale = scale;
  });
}

function setView(id: string, patch: Partial<DrawingView>): void {
  updateSheet((s) => {
    const v = s.views.find((w) => w.id === id);
    if (v) Object.assign(v, patch);
  });
  if (patch.dir || patch.section) void refresh([id]);
}

function setSheet(patch: Partial<DrawingSheet>): void {
  updateSheet((s) => Object.assign(s, patch));
}

function addDim(dim: Omit<DrawingDim, 'id'>): string {
  const id = newId('d');
  updateSheet((s) => s.dims.push({ id, ...dim }));
  return id;
}

function addNote(x: number, y: number, text: string): string {
  const id = newId('n');
  updateSheet((s) => s.notes.push({ id, x, y, text, size: 3.5 }));
  return id;
}

function deleteSelected(): void {
  const { selected } = useDrawing.getState();
  if (!selected) return;
  if (drawingSources().some((source) => source.del?.(selected))) return drawingEdits.select(null);
  updateSheet((s) => {
    if (s.views.some((v) => v.id === selected)) {
      const fam = viewFamily(s.views, selected);
      s.views = s.views.filter((v) => !fam.includes(v.id));
      s.dims = s.dims.filter((d) => !fam.includes(d.view));
    }
    s.dims = s.dims.filter((d) => d.id !== selected);
    s.notes = s.notes.filter((n) => n.id !== selected);
  });
  drawingEdits.select(null);
}

export const drawingActions = {
  ensureSheet,
  addSheet,
  setSheet,
  updateSheet,
  placeBase,
  placeProjected,
  placeSection,
  addFlatView,
  moveView,
  moveNote,
  setScale,
  setView,
  addDim,
  addNote,
  deleteSelected,
  refresh,
  /** The Refresh command: every view of the sheet projected again, whatever it was made from. */
  reproject: () => {
    forgetAllProjected();
    return refresh();
  },
  print: () => printSheet(),
  exportPdf: () => exportPdfFile(refresh),
  exportDxf: () => exportDxfFile(),
  exportSvg: () => exportSvgFile(),
};

onHistoryApplied(() => void refresh());
