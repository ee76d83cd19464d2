// The column at rest: the part's physical properties over all bodies of the last rebuild, the
// material choice, and the current selection; an environment may take the place (an open sketch
// shows its status card).
import { MATERIALS } from '../../model/materials';
import { useStore } from '../../model/store';
import type { Sel } from '../../model/session';
import { FramePlaceView } from '../frame/slots';
import { bodyCount, physicalStats } from './readouts';
import { Stat } from '../../widgets/Stat';

const NO_BODIES: never[] = [];

function selText(sel: Sel): string {
  if (sel.kind === 'region') return `profile ${(sel.index ?? 0) + 1}`;
  if (sel.kind === 'edge') return '';
  return sel.label ?? '';
}

export function Properties() {
  return <FramePlaceView place="properties" own={() => <Physical />} />;
}

function Physical() {
  const bodies = useStore((s) => s.result?.bodies ?? NO_BODIES);
  const material = useStore((s) => s.material);
  const units = useStore((s) => s.units);
  const selection = useStore((s) => s.selection);
  const setMaterial = useStore((s) => s.setMaterial);
  const shown = MATERIALS.some((m) => m[0] === material) ? material : MATERIALS[0][0];
  return (
    <section className="pp-card" aria-label="Physical">
      <header className="pp-head">
        <h3>Physical</h3>
        <span className="pp-aside">{bodyCount(bodies.length)}</span>
      </header>
      <label className="pp-field">
        <span>Material</span>
        <select id="material-select" value={shown} onChange={(e) => setMaterial(e.target.value)}>
          {MATERIALS.map(([name, rho]) => (
            <option key={name} value={name}>{`${name} · ${rho} g/cm³`}</option>
          ))}
        </select>
      </label>
      <div className="pp-stats">
        {physicalStats(bodies, material, units).map((s) => (
          <Stat key={s.label} {...s} />
        ))}
      </div>
      {selection.length > 0 && (
        <div className="pp-selection" aria-label="Selection">
          <h4>Selection</h4>
          {selection.map((sel, i) => (
            <div key={i} className="pp-sel-row">
              <span className="pp-tag">{sel.kind}</span>
              <span>{selText(sel)}</span>
            </div>
          ))}
          <p className="pp-hint">Selected faces/edges are used by the next command (e.g. Start 2D Sketch on a face).</p>
        </div>
      )}
    </section>
  );
}
