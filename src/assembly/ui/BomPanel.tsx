// The two panels of the Inspect commands: the bill of materials (one row per part with its count,
// material and mass) and the interference results (each overlapping pair with its common volume,
// to the document's precision).
// Both stay until Done.
import { fmtVolume, fmtVolumePrecise } from '../../model/units';
import { bom, fmtMass, okTool, selectAsm, useAsm } from '../store';
import { Icon } from '../../widgets/Icon';

const volumeText = (mm3: number) => fmtVolume(mm3).join(' ');

function Done() {
  return (
    <div className="pp-actions">
      <button type="button" className="accent" onClick={okTool}>
        Done
      </button>
    </div>
  );
}

export function BomPanel() {
  // the rows follow the document and the components' results
  useAsm((s) => s.doc);
  useAsm((s) => s.results);
  const rows = bom();
  const total = rows.reduce((n, r) => n + r.qty, 0);
  return (
    <section className="pp-card asm-bom" aria-label="Bill of Materials">
      <header className="pp-head">
        <h3>Bill of Materials</h3>
        <span className="pp-aside">{`${total} parts`}</span>
      </header>
      <table className="asm-table">
        <thead>
          <tr>
            <th>#</th>
            <th>Part</th>
            <th>Qty</th>
            <th>Material</th>
            <th>Mass</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((r, i) => (
            <tr key={r.id} title={`${r.linked ?? 'made in this assembly'} · ${volumeText(r.volume)}`}>
              <td>{i + 1}</td>
              <td>
                {r.linked && (
                  <span className="asm-link-icon">
                    <Icon name="link" size={12} />
                  </span>
                )}
                {r.name}
              </td>
              <td>{r.qty}</td>
              <td>{r.material}</td>
              <td>{fmtMass(r.mass)}</td>
            </tr>
          ))}
        </tbody>
      </table>
      <Done />
    </section>
  );
}

export function InterferencePanel() {
  const tool = useAsm((s) => s.tool);
  const doc = useAsm((s) => s.doc);
  const busy = tool?.busy === true;
  const hits = tool?.hits ?? [];
  const name = (id: string) => doc?.occurrences.find((o) => o.id === id)?.name ?? '?';
  return (
    <section className="pp-card asm-interference" aria-label="Interference">
      <header className="pp-head">
        <h3>Interference</h3>
        <span className="pp-aside">{busy ? 'checking…' : `${hits.length} found`}</span>
      </header>
      {busy && <p className="pp-hint">Checking every pair of components with the solid kernel…</p>}
      {!busy && hits.length === 0 && <p className="pp-hint">No interference: no two components overlap.</p>}
      {hits.map((h, i) => (
        <button
          key={i}
          type="button"
          className="asm-hit"
          onClick={() => {
            selectAsm({ kind: 'occ', id: h.a });
            selectAsm({ kind: 'occ', id: h.b }, true);
          }}
        >
          <Icon name="warning" size={14} />
          <span className="asm-hit-names">{`${name(h.a)} ↔ ${name(h.b)}`}</span>
          <span className="asm-hit-volume">{fmtVolumePrecise(h.volume).join(' ')}</span>
        </button>
      ))}
      <Done />
    </section>
  );
}
