// The sheet as a zoomable, pannable page: the sheet's SVG, and above it an overlay that turns
// pointer input into placements, drags, dimensions and notes, with the previews of the tools.
import { useMemo, useRef, type PointerEvent as ReactPointerEvent, type ReactNode } from 'react';
import { drawingActions } from '../../drawing/actions';
import { buildSheet } from '../../drawing/export/sheet';
import { toSvg } from '../../drawing/export/svg';
import { drawingExtras } from '../../drawing/extras';
import { scaleText, sheetSize } from '../../drawing/geom';
import { drawingBurst, newDrawingDrag } from '../../drawing/history';
import { circleAt, dimKind, localOf, noteAt, sheetBox, sheetOf, snap, viewAt } from '../../drawing/hit';
import { projectedSpec, projectionOf, viewSize } from '../../drawing/rules';
import { activeSheet, drawingEdits, useDrawing } from '../../drawing/store';
import { activeFeatures, useStore } from '../../model/store';
import { threadNote } from '../../drawing/threadNote';
import type { DrawingSheet, V2 } from '../../model/types';
import { canvasActions, useCanvas } from '../../drawing/canvas';
import { toolHint } from './hints';
import { NoteInput } from './NoteInput';

const GHOST = '#a497ff';

export function SheetCanvas({ sheet }: { sheet: DrawingSheet }): ReactNode {
  const d = useDrawing();
  const c = useCanvas();
  const units = useStore((s) => s.units);
  const paperTheme = useStore((s) => s.options.paperTheme ?? 'auto');
  const theme = useStore((s) => s.options.theme);
  const bodies = useStore((s) => s.result?.bodies);
  const overlay = useRef<SVGSVGElement>(null);
  const [W, H] = sheetSize(sheet);

  const svg = useMemo(
    () => toSvg(sheet, buildSheet(sheet, d.lines, { unit: units, projection: d.projection }), false, paperTheme),
    // the theme decides "auto" paper through the page's attribute
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [sheet, d.lines, units, d.projection, paperTheme, theme],
  );

  const toPoint = (e: { clientX: number; clientY: number }): V2 => {
    const r = overlay.current!.getBoundingClientRect();
    return [((e.clientX - r.left) / r.width) * W, ((e.clientY - r.top) / r.height) * H];
  };
  const onPaper = (p: V2) => p[0] >= 0 && p[0] <= W && p[1] >= 0 && p[1] <= H;

  function down(e: ReactPointerEvent): void {
    newDrawingDrag();
    const screen: V2 = [e.clientX, e.clientY];
    if (e.button === 1 || e.button === 2 || (e.button === 0 && e.altKey)) {
      canvasActions.startDrag({ kind: 'pan', id: '', start: [0, 0], orig: c.pan, screen });
      (e.target as Element).setPointerCapture?.(e.pointerId);
      return;
    }
    if (e.button !== 0) return;
    (e.target as Element).setPointerCapture?.(e.pointerId);
    const p = toPoint(e);
    const hook = drawingExtras.down?.(sheet, d.lines, p);
    if (hook === true) return;
    if (hook) {
      drawingEdits.select(hook.id);
      canvasActions.startDrag({ kind: 'ext', id: hook.id, start: p, orig: hook.orig, screen });
      return;
    }
    const view = viewAt(sheet, d.lines, p);
    switch (d.tool) {
      case 'base': {
        const id = drawingActions.placeBase(p, c.baseOrient);
        if (id) drawingEdits.projectFrom(id);
        return;
      }
      case 'projected':
        if (view) {
          drawingEdits.setPending({ parent: view.id }, view.id);
          canvasActions.startProjDrag({ parent: view.id, screen });
        } else if (d.pending?.parent && onPaper(p)) drawingActions.placeProjected(d.pending.parent, p);
        return;
      case 'section':
        if (!d.pending?.cut) {
          if (view) drawingEdits.setPending({ cut: { view: view.id, p: localOf(view, d.lines, p) } }, view.id);
        } else {
          drawingActions.placeSection(d.pending.cut.view, d.pending.cut.p, p);
          d.setTool('select');
        }
        return;
      case 'dimension':
        return dimPress(p);
      case 'note':
        // the press must not take the focus from the field it opens
        e.preventDefault();
        canvasActions.openNote(p);
        return;
      default: {
        const note = noteAt(sheet, p);
        if (note) {
          drawingEdits.select(note.id);
          canvasActions.startDrag({ kind: 'note', id: note.id, start: p, orig: [note.x, note.y], screen });
          return;
        }
        drawingEdits.select(view?.id ?? null);
        if (view) canvasActions.startDrag({ kind: 'view', id: view.id, start: p, orig: [view.x, view.y], screen });
      }
    }
  }

  function dimPress(p: V2): void {
    const pend = d.pending;
    if (!pend?.a) {
      const view = viewAt(sheet, d.lines, p);
      if (!view) return;
      const own = d.lines[view.id];
      const local = localOf(view, d.lines, p);
      const snapped = snap(view, own, local);
      const circle = circleAt(view, own, local);
      const moved = Math.hypot(snapped[0] - local[0], snapped[1] - local[1]) > 1e-9;
      const onCircle =
        circle &&
        (!moved || Math.hypot(snapped[0] - circle.c[0], snapped[1] - circle.c[1]) <= 1e-3 * Math.max(1, circle.r));
      if (circle && onCircle) {
        const u = [local[0] - circle.c[0], local[1] - circle.c[1]];
        const l = Math.hypot(u[0], u[1]) || 1;
        const note = threadNote(activeFeatures(useStore.getState()), circle.r);
        drawingActions.addDim({
          view: view.id,
          kind: circle.closed ? 'diameter' : 'radius',
          a: circle.c,
          b: [circle.c[0] + (u[0] / l) * circle.r, circle.c[1] + (u[1] / l) * circle.r],
          offset: 8,
          ...(note ? { text: note } : {}),
        });
        return;
      }
      drawingEdits.setPending({ a: { view: view.id, p: snapped } });
      return;
    }
    const view = sheet.views.find((v) => v.id === pend.a!.view);
    if (!view) return drawingEdits.setPending(null);
    if (!pend.b) {
      drawingEdits.setPending({ ...pend, b: snap(view, d.lines[view.id], localOf(view, d.lines, p)) });
      return;
    }
    const A = sheetOf(view, d.lines, pend.a.p);
    const B = sheetOf(view, d.lines, pend.b);
    const kind = dimKind(A, B, p);
    const dir: V2 = kind === 'horizontal' ? [1, 0] : kind === 'vertical' ? [0, 1] : [B[0] - A[0], B[1] - A[1]];
    const l = Math.hypot(dir[0], dir[1]) || 1;
    const n: V2 = [-dir[1] / l, dir[0] / l];
    const offset = (p[0] - A[0]) * n[0] + (p[1] - A[1]) * n[1];
    drawingActions.addDim({ view: view.id, kind, a: pend.a.p, b: pend.b, offset });
    drawingEdits.setPending(null);
  }

  function move(e: ReactPointerEvent): void {
    const p = toPoint(e);
    canvasActions.pointAt(p);
    const drag = c.drag;
    if (!drag) return;
    const dxs = e.clientX - drag.screen[0];
    const dys = e.clientY - drag.screen[1];
    if (drag.kind === 'pan') return canvasActions.panTo([drag.orig[0] + dxs, drag.orig[1] + dys]);
    const to: V2 = [drag.orig[0] + p[0] - drag.start[0], drag.orig[1] + p[1] - drag.start[1]];
    if (drag.kind === 'ext') drawingExtras.drag?.(drag.id, to);
    else if (drag.kind === 'view') drawingActions.moveView(drag.id, to);
    else if (drag.kind === 'note') {
      drawingBurst(`note:${drag.id}:${drag.start.join(',')}`);
      drawingActions.updateSheet((s) => {
        const n = s.notes.find((m) => m.id === drag.id);
        if (n) [n.x, n.y] = to;
      });
    }
  }

  function up(e: ReactPointerEvent): void {
    const pd = c.projDrag;
    canvasActions.endDrags();
    if (!pd) return;
    const p = toPoint(e);
    const far = Math.hypot(e.clientX - pd.screen[0], e.clientY - pd.screen[1]) >= 6;
    const parent = sheet.views.find((v) => v.id === pd.parent);
    const over = parent && viewAt(sheet, d.lines, p)?.id === parent.id;
    if (far && onPaper(p) && parent && !over) drawingActions.placeProjected(parent.id, p);
  }

  function wheel(e: React.WheelEvent): void {
    const box = e.currentTarget.getBoundingClientRect();
    const k0 = c.zoom;
    const k1 = Math.min(20, Math.max(0.2, k0 * Math.exp(-e.deltaY * 0.0015)));
    const k = k1 / k0;
    const mx = e.clientX - (box.left + box.width / 2);
    const my = e.clientY - (box.top + box.height / 2);
    canvasActions.zoomTo(k1, [mx - (mx - c.pan[0]) * k, my - (my - c.pan[1]) * k]);
  }

  const sel = sheet.views.find((v) => v.id === d.selected);
  const selBox = sel && sheetBox(sel, d.lines[sel.id]);
  const source = c.projDrag?.parent ?? (d.tool === 'projected' ? d.pending?.parent : undefined);
  const srcView = source ? sheet.views.find((v) => v.id === source) : undefined;
  const cursor = c.cursor;
  const overView = cursor ? viewAt(sheet, d.lines, cursor) : undefined;
  let ghost: ReactNode = null;
  if (srcView && cursor && onPaper(cursor) && overView?.id !== srcView.id && (c.projDrag || !overView)) {
    const spec = projectedSpec(srcView, cursor, projectionOf(sheet, d.projection));
    const [w, h] = viewSize(bodies ?? [], spec, srcView.scale);
    ghost = (
      <g data-testid="projected-ghost">
        <line
          x1={srcView.x}
          y1={srcView.y}
          x2={spec.x}
          y2={spec.y}
          stroke={GHOST}
          strokeWidth={0.3}
          strokeDasharray="1.5 1"
        />
        <rect
          x={spec.x - w / 2}
          y={spec.y - h / 2}
          width={w}
          height={h}
          fill="rgba(110,91,244,0.08)"
          stroke={GHOST}
          strokeWidth={0.4}
          strokeDasharray="2 1"
        />
        <text x={spec.x} y={spec.y + h / 2 + 6} fontSize={3.5} textAnchor="middle" fill={GHOST}>
          {`${spec.name.toUpperCase()} (${scaleText(srcView.scale)})`}
        </text>
      </g>
    );
  }
  let dimLine: ReactNode = null;
  const pa = d.pending?.a;
  const paView = pa && sheet.views.find((v) => v.id === pa.view);
  if (d.tool === 'dimension' && pa && paView) {
    const A = sheetOf(paView, d.lines, pa.p);
    const B = d.pending?.b ? sheetOf(paView, d.lines, d.pending.b) : cursor;
    if (B)
      dimLine = <line x1={A[0]} y1={A[1]} x2={B[0]} y2={B[1]} stroke={GHOST} strokeWidth={0.3} strokeDasharray="1 1" />;
  }

  const width = `min(92%, calc((100vh - 230px) * ${(W / H).toFixed(4)}))`;
  const cursorStyle = c.projDrag
    ? 'grabbing'
    : d.tool === 'projected' && overView
      ? 'grab'
      : d.tool === 'select'
        ? 'default'
        : 'crosshair';
  return (
    <div
      className="drawing-canvas"
      onWheel={wheel}
      onContextMenu={(e) => e.preventDefault()}
      onDragStart={(e) => e.preventDefault()}
    >
      <div className="drawing-hint" data-testid="drawing-hint">
        {toolHint(d)}
      </div>
      <div
        className="drawing-page"
        style={{
          width,
          aspectRatio: `${W} / ${H}`,
          transform: `translate(${c.pan[0]}px, ${c.pan[1]}px) scale(${c.zoom})`,
        }}
      >
        <div className="drawing-svg" data-testid="drawing-sheet" dangerouslySetInnerHTML={{ __html: svg }} />
        <svg
          ref={overlay}
          className="drawing-overlay"
          data-testid="drawing-overlay"
          viewBox={`0 0 ${W} ${H}`}
          style={{ cursor: cursorStyle }}
          onPointerDown={down}
          onPointerMove={move}
          onPointerUp={up}
          onPointerCancel={canvasActions.endDrags}
        >
          {selBox && (
            <rect
              x={selBox[0] - 3}
              y={selBox[1] - 3}
              width={selBox[2] - selBox[0] + 6}
              height={selBox[3] - selBox[1] + 6}
              fill="none"
              stroke="#6e5bf4"
              strokeWidth={0.4}
              strokeDasharray="2 1"
            />
          )}
          {dimLine}
          {ghost}
        </svg>
        {c.noteAt && <NoteInput at={c.noteAt} W={W} H={H} />}
      </div>
      <div className="drawing-readout">{`${Math.round(c.zoom * 100)}% · middle/right-drag pan · wheel zoom`}</div>
    </div>
  );
}

export const sheetNow = () => activeSheet();
