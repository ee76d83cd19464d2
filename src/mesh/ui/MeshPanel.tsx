// The mesh panel: the number of meshes (or the operation running), the selected mesh's triangle
// and hole counts, the parameters of the mesh operations, the chips that run the Mesh tab's
// repair, hole filling and section actions on the selected mesh, and the scan-to-CAD tips. A fit
// waiting for its click has the tool card and the view's hint, not a row here.
import { useMemo } from 'react';
import { runAction } from '../../model/actions';
import { holeCount, meshStats } from '../ops';
import { selectedEntry, useMesh, type MeshParams, type PlaneAxis } from '../store';
import { Icon } from '../../widgets/Icon';
import { NumField } from '../../widgets/fields/NumField';
import { Stat, type StatText } from '../../widgets/Stat';
import './mesh.css';

const AXES: readonly PlaneAxis[] = ['X', 'Y', 'Z'];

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

/** "1 mesh", "0 meshes", "3 meshes". */
export const meshCount = (n: number): string => `${n} ${n === 1 ? 'mesh' : 'meshes'}`;

/** The two cells of a mesh: its triangles in the system locale's digits, its boundary loops. */
export function meshCells(triangles: number, holes: number): StatText[] {
  return [
    { label: 'Triangles', value: triangles.toLocaleString() },
    holes > 0
      ? { label: 'Holes', value: holes.toLocaleString(), sub: 'open', tone: 'bad' }
      : { label: 'Holes', value: '0', sub: 'watertight', tone: 'ok' },
  ];
}

const PLANE_ROW = 'Plane (cut / section)';

/** The plane's axis, marked, and the button that keeps the other side in a plane cut. */
function PlaneRow({ params, set }: { params: MeshParams; set(patch: Partial<MeshParams>): void }) {
  return (
    <div className="field compact mesh-plane">
      <span className="field-label">{PLANE_ROW}</span>
      <div className="seg small" role="group" aria-label={PLANE_ROW}>
        {AXES.map((axis) => (
          <button
            key={axis}
            type="button"
            className={params.axis === axis ? 'on' : undefined}
            aria-pressed={params.axis === axis}
            onClick={() => set({ axis })}
          >
            {axis}
          </button>
        ))}
        <button
          type="button"
          title="Flip side kept by Plane Cut"
          aria-label="Flip side kept by Plane Cut"
          className={params.flip ? 'on' : undefined}
          aria-pressed={params.flip}
          onClick={() => set({ flip: !params.flip })}
        >
          <Icon name="flip" size={14} />
        </button>
      </div>
    </div>
  );
}

export function MeshPanel() {
  const entry = useMesh(selectedEntry);
  const count = useMesh((s) => s.meshes.length);
  const params = useMesh((s) => s.params);
  const setParams = useMesh((s) => s.setParams);
  const busy = useMesh((s) => s.busy);
  const cells = useMemo(
    () => (entry ? meshCells(meshStats(entry.mesh).triangles, holeCount(entry.mesh)) : null),
    [entry],
  );
  return (
    <section className="pp-card mesh-card" aria-label="Mesh">
      <header className="pp-head">
        <h3>Mesh</h3>
        <span className="pp-aside" data-testid="mesh-aside">
          {busy ? `${busy}…` : meshCount(count)}
        </span>
      </header>
      {cells ? (
        <div className="pp-stats" data-testid="mesh-stats">
          {cells.map((c) => (
            <Stat key={c.label} {...c} />
          ))}
        </div>
      ) : (
        <p className="pp-hint">
          Import a scan or model (STL, OBJ, PLY, GLB) with <b>Import Mesh</b>, then click it to select.
        </p>
      )}
      <NumField
        compact
        label="Reduce to"
        unit="%"
        min={1}
        max={100}
        value={Math.round(params.reduce * 100)}
        onChange={(v) => setParams({ reduce: v / 100 })}
      />
      <NumField
        compact
        label="Smooth passes"
        unit="×"
        min={1}
        whole
        value={params.smoothIter}
        onChange={(smoothIter) => setParams({ smoothIter })}
      />
      <NumField
        compact
        label="Scale factor"
        unit="×"
        min={0.0001}
        value={params.scale}
        onChange={(scale) => setParams({ scale })}
      />
      <PlaneRow params={params} set={setParams} />
      <NumField compact label="Plane offset" value={params.offset} onChange={(offset) => setParams({ offset })} />
      <NumField
        compact
        label="Section tolerance"
        min={0.001}
        value={params.tolerance}
        onChange={(tolerance) => setParams({ tolerance })}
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
