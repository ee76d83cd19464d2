// The flat-pattern card over the 3D view of the sheet-metal environment: a header with the
// pattern's size, thickness and number of bends, Export DXF and close, and the pattern drawn with
// its outline, its dash-dot bend lines and their notes. The view hands in the two icons, so this
// module needs nothing of the frame's components.
import { useCallback, useState, type ReactNode } from 'react';
import { runAction } from '../../model/actions';
import { useStore } from '../../model/store';
import { selectFeatures, selectResult, selectUnits } from '../../model/store/selectors';
import { fmtLen, fmtLenFixed, unitLabel } from '../../model/units';
import { exportFlatDxf } from './index';
import { bendCount, bendLabel, panelView, UNFOLD_FAILED, unfoldFailed } from './pattern';
import '../../styles/flat.css';

const OUTLINE = '#e6e6ea';
const BEND = '#f5c542';

export interface FlatPatternPanelProps {
  exportIcon?: ReactNode;
  closeIcon?: ReactNode;
}

export default function FlatPatternPanel({ exportIcon, closeIcon }: FlatPatternPanelProps) {
  const shown = useStore((s) => s.showFlat);
  const result = useStore(selectResult);
  const features = useStore(selectFeatures);
  const units = useStore(selectUnits);
  // the drawing's size on screen, so that the bend notes keep a legible height
  const [screen, setScreen] = useState<{ width: number; height: number } | null>(null);
  const svgRef = useCallback((el: SVGSVGElement | null) => {
    if (!el || typeof ResizeObserver === 'undefined') return;
    const watch = new ResizeObserver(() => setScreen({ width: el.clientWidth, height: el.clientHeight }));
    watch.observe(el);
    return () => watch.disconnect();
  }, []);
  if (!shown) return null;
  const close = (
    <button
      type="button"
      className="flat-btn flat-close"
      title="Close"
      aria-label="Close"
      onClick={() => runAction('sheet.flatPattern')}
    >
      {closeIcon ?? '×'}
    </button>
  );
  const flat = result?.flat;
  if (!flat) {
    return (
      <div className="flat-panel" data-testid="flat-panel">
        <div className="flat-head">
          <span className="flat-title">FLAT PATTERN</span>
          {close}
        </div>
        <div className="flat-empty">
          {unfoldFailed(features, result ?? null)
            ? UNFOLD_FAILED
            : 'Create a sheet metal Face or Contour Flange first.'}
        </div>
      </div>
    );
  }
  const view = panelView(flat, screen ?? undefined);
  const { x0, y0, x1, y1 } = view.bounds;
  const size = `${fmtLenFixed(x1 - x0, 2, units)} × ${fmtLenFixed(y1 - y0, 2, units)} ${unitLabel(units)}`;
  const title = `FLAT PATTERN · ${size} · t ${fmtLen(flat.thickness, units)} · ${bendCount(flat.bends.length)}`;
  return (
    <div className="flat-panel" data-testid="flat-panel">
      <div className="flat-head">
        <span className="flat-title">{title}</span>
        <button type="button" className="flat-btn" onClick={() => void exportFlatDxf()}>
          {exportIcon}
          <span>Export DXF</span>
        </button>
        {close}
      </div>
      <svg ref={svgRef} className="flat-svg" viewBox={view.viewBox} preserveAspectRatio="xMidYMid meet">
        {flat.outline.map((line, i) => (
          <polyline
            key={`o${i}`}
            points={line.map(([x, y]) => `${x},${-y}`).join(' ')}
            fill="none"
            stroke={OUTLINE}
            strokeWidth={view.outlineWidth}
          />
        ))}
        {flat.bends.map((b, i) => {
          const mx = (b.a[0] + b.b[0]) / 2;
          const my = (b.a[1] + b.b[1]) / 2;
          return (
            <g key={`b${i}`} className="flat-bend">
              <line
                x1={b.a[0]}
                y1={-b.a[1]}
                x2={b.b[0]}
                y2={-b.b[1]}
                stroke={BEND}
                strokeWidth={view.bendWidth}
                strokeDasharray={view.dash}
              />
              <text x={mx} y={-(my + view.labelLift)} fill={BEND} fontSize={view.labelSize} textAnchor="middle">
                {bendLabel(b)}
              </text>
            </g>
          );
        })}
      </svg>
    </div>
  );
}
