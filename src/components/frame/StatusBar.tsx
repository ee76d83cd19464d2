// The status bar: the store's message (or the navigation hint), the sketch's snap switches, the
// feature count, the health of the last rebuild, the graphics back end and the document unit.
import { runAction } from '../../model/actions';
import { useStore, type StoreState } from '../../model/store';
import {
  selectFeatures,
  selectMessage,
  selectMode,
  selectOptions,
  selectRendererInfo,
  selectUnits,
} from '../../model/store/selectors';

export const NAVIGATION_HINT =
  'Middle-drag pan · Shift+middle or right-drag orbit · wheel zoom · Alt+drag orbit on trackpad';

type SnapFlag = keyof StoreState['options']['snap'];

/** The snap strip: [flag, label, tooltip, the action that switches it]. */
export const SNAP_TOGGLES: readonly (readonly [SnapFlag, string, string, string])[] = [
  ['ortho', 'Ortho', 'Lines and moves only horizontal / vertical (F8)', 'sketch.ortho'],
  ['grid', 'Grid', 'Snap to the grid (F9)', 'sketch.gridSnap'],
  ['endpoint', 'End', 'Snap to points and endpoints', 'sketch.snapEndpoint'],
  ['mid', 'Mid', 'Snap to midpoints (adds a midpoint constraint)', 'sketch.snapMid'],
  ['int', 'Int', 'Snap to intersections', 'sketch.snapInt'],
  ['quad', 'Quad', 'Snap to circle quadrants', 'sketch.snapQuad'],
  ['align', 'Align', 'Alignment guides to existing points', 'sketch.snapAlign'],
];

/** The number of features the last rebuild failed; none without a result. */
export const selectFailedCount = (s: StoreState): number =>
  s.result ? s.result.features.reduce((n, f) => (f.ok ? n : n + 1), 0) : 0;

/** The health text: "healthy", or the failures counted. */
export function healthText(failed: number): string {
  if (failed === 0) return 'healthy';
  return `${failed} ${failed === 1 ? 'error' : 'errors'}`;
}

function SnapStrip() {
  const { snap } = useStore(selectOptions);
  return (
    <div className="snaps" role="group" aria-label="Snaps">
      {SNAP_TOGGLES.map(([flag, label, tip, id]) => (
        <button
          key={flag}
          type="button"
          className={snap[flag] ? 'on' : undefined}
          title={tip}
          aria-pressed={snap[flag]}
          onClick={() => runAction(id, { via: 'click' })}
        >
          {label}
        </button>
      ))}
    </div>
  );
}

export function StatusBar() {
  const message = useStore(selectMessage);
  const mode = useStore(selectMode);
  const featureCount = useStore(selectFeatures).length;
  const failed = useStore(selectFailedCount);
  const renderer = useStore(selectRendererInfo);
  const units = useStore(selectUnits);
  return (
    <footer className="statusbar">
      {message ? (
        <span className={`message ${message.level}`}>{message.text}</span>
      ) : (
        <span className="hint">{NAVIGATION_HINT}</span>
      )}
      <span className="spacer" />
      {mode === 'sketch' && <SnapStrip />}
      <span className="sb-item">
        Features <b>{featureCount}</b>
      </span>
      <span className={`sb-item health ${failed === 0 ? 'ok' : 'bad'}`}>{healthText(failed)}</span>
      {renderer && (
        <span className="sb-item" title="Graphics backend">
          Graphics <b>{renderer.split(' · ')[0]}</b>
        </span>
      )}
      <button
        type="button"
        className="sb-item units"
        title="Document Settings - click to change"
        onClick={() => runAction('tools.documentSettings', { via: 'click' })}
      >
        Units <b>{units}</b>
      </button>
    </footer>
  );
}
