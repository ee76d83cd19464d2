// The sheet as a zoomable, pannable page: the sheet's SVG, and above it an overlay that hands its
// pointer and wheel input to the drawing's tools and draws what they show: the selection, the
// running tool's hint, pointer and preview, and the note field.
import { useMemo, useRef, type PointerEvent as ReactPointerEvent, type ReactNode } from 'react';
import { useCanvas } from '../canvas';
import { buildSheet } from '../export/sheet';
import { toSvg } from '../export/svg';
import { sheetSize } from '../geom';
import { sheetBox } from '../hit';
import { activeSheet, useDrawing } from '../store';
import { sheetInput, sheetLook } from '../tools/dispatch';
import type { SheetPointer } from '../tools/types';
import { useStore } from '../../model/store';
import type { DrawingSheet } from '../../model/types';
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

  const pointer = (e: { clientX: number; clientY: number }): SheetPointer => {
    const r = overlay.current!.getBoundingClientRect();
    return {
      p: [((e.clientX - r.left) / r.width) * W, ((e.clientY - r.top) / r.height) * H],
      screen: [e.clientX, e.clientY],
    };
  };

  function down(e: ReactPointerEvent): void {
    const press = sheetInput.down(pointer(e), e.button, e.altKey);
    if (press.capture) (e.target as Element).setPointerCapture?.(e.pointerId);
    // the press must not take the focus from the field it opens
    if (press.keepFocus) e.preventDefault();
  }

  function wheel(e: React.WheelEvent): void {
    const box = e.currentTarget.getBoundingClientRect();
    sheetInput.wheel(e.deltaY, [e.clientX - (box.left + box.width / 2), e.clientY - (box.top + box.height / 2)]);
  }

  const look = sheetLook(sheet, d, c, bodies ?? []);
  const sel = sheet.views.find((v) => v.id === d.selected);
  const selBox = sel && sheetBox(sel, d.lines[sel.id]);
  const ghost = look.preview?.ghost;
  const line = look.preview?.line;

  const width = `min(92%, calc((100vh - 230px) * ${(W / H).toFixed(4)}))`;
  return (
    <div
      className="drawing-canvas"
      onWheel={wheel}
      onContextMenu={(e) => e.preventDefault()}
      onDragStart={(e) => e.preventDefault()}
    >
      <div className="drawing-hint" data-testid="drawing-hint">
        {look.hint}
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
          style={{ cursor: look.cursor }}
          onPointerDown={down}
          onPointerMove={(e) => sheetInput.move(pointer(e))}
          onPointerUp={(e) => sheetInput.up(pointer(e))}
          onPointerCancel={sheetInput.cancel}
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
          {line && (
            <line
              x1={line[0][0]}
              y1={line[0][1]}
              x2={line[1][0]}
              y2={line[1][1]}
              stroke={GHOST}
              strokeWidth={0.3}
              strokeDasharray="1 1"
            />
          )}
          {ghost && (
            <g data-testid="projected-ghost">
              <line
                x1={ghost.from[0]}
                y1={ghost.from[1]}
                x2={ghost.at[0]}
                y2={ghost.at[1]}
                stroke={GHOST}
                strokeWidth={0.3}
                strokeDasharray="1.5 1"
              />
              <rect
                x={ghost.at[0] - ghost.size[0] / 2}
                y={ghost.at[1] - ghost.size[1] / 2}
                width={ghost.size[0]}
                height={ghost.size[1]}
                fill="rgba(110,91,244,0.08)"
                stroke={GHOST}
                strokeWidth={0.4}
                strokeDasharray="2 1"
              />
              <text
                x={ghost.at[0]}
                y={ghost.at[1] + ghost.size[1] / 2 + 6}
                fontSize={3.5}
                textAnchor="middle"
                fill={GHOST}
              >
                {ghost.label}
              </text>
            </g>
          )}
        </svg>
        {c.noteAt && <NoteInput at={c.noteAt} W={W} H={H} />}
      </div>
      <div className="drawing-readout">{`${Math.round(c.zoom * 100)}% · middle/right-drag pan · wheel zoom`}</div>
    </div>
  );
}

export const sheetNow = () => activeSheet();
