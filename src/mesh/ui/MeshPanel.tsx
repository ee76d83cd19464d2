// The mesh panel: the selected mesh's live triangle and hole counts, the running operation, the
// parameters of the mesh operations, the chips that run the Mesh tab's repair, hole filling and
// section actions on the selected mesh, and the scan-to-CAD tips. A fit waiting for its click has
// the tool card and the view's hint, not a row here.
import { useMemo } from 'react';
import { runAction } from '../../model/actions';
import { holeCount, meshStats } from '../ops';
import { selectedEntry, useMesh, type PlaneAxis } from '../store';
import { NumField } from '../../widgets/fields/NumField';
import { Seg } from '../../widgets/fields/Seg';
import { Toggle } from '../../widgets/fields/Toggle';
import './mesh.css';

const AXES: readonly (readonly [PlaneAxis, string])[] = [
  ['X', 'X'],
  ['Y', 'Y'],
  ['Z', 'Z'],
];

/** The chips: the Mesh tab's actions by id, under the panel's own short labels. */
export const MESH_CHIPS: readonly (readonly [string, string])[] = [
  ['mesh.repair', 'Repair'],
  ['mesh.fillHoles', 'Fill holes'],
  ['mesh.sectionToSketch', 'Section → sketch'],
];

export const SCAN_TO_CAD_TIPS = [
  'Repair → Fill Holes → Reduce for clean, light meshes.',
  'Section to Sketch turns a slice of the scan into an editable sketch to extrude or revolve.',
  'Fit Plane / Fit Cylinder create work planes and axes on scanned faces and bores.',
] as const;

export function MeshPanel() {
  const entry = useMesh(selectedEntry);
  const params = useMesh((s) => s.params);
  const setParams = useMesh((s) => s.setParams);
  const busy = useMesh((s) => s.busy);
  const counts = useMemo(() => (entry ? { ...meshStats(entry.mesh), holes: holeCount(entry.mesh) } : null), [entry]);
  return (
    <section className="mesh-panel" aria-label="Mesh">
      <div className="mesh-panel-head">{entry ? entry.name : 'Mesh'}</div>
      {counts ? (
        <div className="mesh-stats" data-testid="mesh-stats">
          <strong>{counts.triangles.toLocaleString()}</strong> triangles ·{' '}
          <strong>{counts.vertices.toLocaleString()}</strong> vertices ·{' '}
          <strong>{counts.holes.toLocaleString()}</strong> hole(s)
        </div>
      ) : (
        <div className="mesh-hint">Select a mesh in the view or the browser, or import one.</div>
      )}
      {busy ? <div className="mesh-busy">{busy}…</div> : null}
      <NumField
        compact
        label="Reduce to"
        unit="%"
        min={1}
        value={Math.round(params.reduce * 1000) / 10}
        onChange={(v) => setParams({ reduce: Math.min(100, Math.max(1, v)) / 100 })}
      />
      <NumField
        compact
        label="Smooth passes"
        unit=""
        min={1}
        value={params.smoothIter}
        onChange={(v) => setParams({ smoothIter: Math.max(1, Math.round(v)) })}
      />
      <NumField compact label="Scale factor" unit="" value={params.scale} onChange={(v) => setParams({ scale: v })} />
      <div className="mesh-row">
        <Seg label="Plane axis" value={params.axis} options={AXES} onChange={(axis) => setParams({ axis })} small />
        <Toggle label="Keep other side" value={params.flip} onChange={(flip) => setParams({ flip })} />
      </div>
      <NumField compact label="Plane offset" value={params.offset} onChange={(offset) => setParams({ offset })} />
      <NumField
        compact
        label="Section tolerance"
        value={params.tolerance}
        onChange={(tolerance) => setParams({ tolerance: Math.max(0, tolerance) })}
      />
      <div className="mesh-row mesh-chips">
        {MESH_CHIPS.map(([action, label]) => (
          <button
            key={action}
            type="button"
            className="mesh-btn"
            disabled={!entry || busy !== null}
            onClick={() => runAction(action, { via: 'click' })}
          >
            {label}
          </button>
        ))}
      </div>
      <div className="mesh-tips" aria-label="Scan to CAD">
        <div className="mesh-tips-head">Scan to CAD</div>
        <ul>
          {SCAN_TO_CAD_TIPS.map((tip) => (
            <li key={tip}>{tip}</li>
          ))}
        </ul>
      </div>
    </section>
  );
}
