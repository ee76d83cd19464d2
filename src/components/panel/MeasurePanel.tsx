// The readout of a measurement: the picked points and, with two, the distances, the face gap or
// angle and the components of the step from A to B.
import { runAction } from '../../model/actions';
import { useStore } from '../../model/store';
import { fmtLenFixed } from '../../model/units';
import { Icon } from '../../widgets/Icon';
import { measureStats } from './readouts';
import { Stat } from '../../widgets/Stat';

export function MeasurePanel() {
  const measure = useStore((s) => s.measure);
  const units = useStore((s) => s.units);
  if (!measure) return null;
  const pts = measure.pts;
  return (
    <section className="pp-card" aria-label="Measure">
      <header className="pp-head">
        <h3>Measure</h3>
        <span className="pp-aside">{pts.length}/2 points</span>
      </header>
      {pts.map((pt, i) => (
        <div key={i} className="pp-sel-row">
          <span className="pp-tag">{i === 0 ? 'A' : 'B'}</span>
          <span className="pp-mono">
            {pt.p.map((v) => fmtLenFixed(Number.isFinite(v) ? v : 0, 3, units)).join(', ')}
          </span>
          <span className="pp-dim">{pt.label}</span>
        </div>
      ))}
      {pts.length === 2 && (
        <div className="pp-stats">
          {measureStats(pts[0], pts[1], units).map((s) => (
            <Stat key={s.label} {...s} />
          ))}
        </div>
      )}
      <p className="pp-hint">Points snap to edge midpoints or the clicked face position.</p>
      <div className="pp-actions">
        <button type="button" className="accent" onClick={() => runAction('measure.done')}>
          <Icon name="check" size={16} /> Done
        </button>
      </div>
    </section>
  );
}
