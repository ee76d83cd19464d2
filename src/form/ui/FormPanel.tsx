// The form environment's column: while a primitive is placed, its card (the six primitives, the
// placement plane and centre, its sizes and face counts, the symmetry of a first primitive, Cancel
// and OK); while a face is drawn, the face card (corners so far and the plane of free corners);
// otherwise the Edit Form card (the face count and whether the form closes into a solid, the
// selection filter, what is selected with its centre, rotate and scale about it, the manipulator
// axes, the symmetry, the display mode, Cancel and Finish Form).
import { useState } from 'react';
import { isClosed, selVerts, type PrimKind, type PrimParams } from '../cage';
import { formActions, useForm, type SelFilter } from '../store';
import { applyXf, type Xf } from '../view/xf';
import { ORIGIN_PLANES, type FormSymmetry, type PlaneDef, type V3 } from '../../model/types';
import { NumField } from '../../widgets/fields/NumField';
import { Seg } from '../../widgets/fields/Seg';
import { Toggle } from '../../widgets/fields/Toggle';
import { Icon } from '../../widgets/Icon';
import '../../mesh/ui/mesh.css';
import '../../styles/command.css';

const PRIMS: readonly (readonly [PrimKind, string, string])[] = [
  ['box', 'Box', 'fBox'],
  ['plane', 'Plane', 'fPlane'],
  ['cylinder', 'Cylinder', 'fCylinder'],
  ['sphere', 'Sphere', 'fSphere'],
  ['torus', 'Torus', 'fTorus'],
  ['quadball', 'Quadball', 'fQuadball'],
];

const LABELS: Readonly<Record<PrimKind, { size: string[]; faces: string[] }>> = {
  box: { size: ['Length', 'Width', 'Height'], faces: ['Length faces', 'Width faces', 'Height faces'] },
  plane: { size: ['Length', 'Width'], faces: ['Length faces', 'Width faces'] },
  cylinder: { size: ['Diameter', 'Height'], faces: ['Faces around', 'Height faces'] },
  sphere: { size: ['Diameter'], faces: ['Faces around', 'Height faces'] },
  torus: { size: ['Ring diameter', 'Tube diameter'], faces: ['Ring faces', 'Tube faces'] },
  quadball: { size: ['Diameter'], faces: ['Faces per side'] },
};

type PlaneName = 'XY' | 'XZ' | 'YZ' | 'Face';

function samePlane(a: PlaneDef, b: PlaneDef): boolean {
  return [0, 1, 2].every((i) => Math.abs(a.normal[i] - b.normal[i]) <= 1e-9 && Math.abs(a.xDir[i] - b.xDir[i]) <= 1e-9);
}

function planeName(p: PlaneDef): PlaneName {
  return (['XY', 'XZ', 'YZ'] as const).find((n) => samePlane(p, ORIGIN_PLANES[n])) ?? 'Face';
}

const MIRRORS = [
  ['Mirror X', 'YZ'],
  ['Mirror Y', 'XZ'],
  ['Mirror Z', 'XY'],
] as const;

/** The mirrors across the form's planes and, where offered, the circular copies about its Z axis. */
function SymmetryFields({
  sym,
  circular,
  onChange,
}: {
  sym: FormSymmetry;
  circular: boolean;
  onChange: (sym: FormSymmetry) => void;
}) {
  return (
    <>
      <div className="mesh-panel-head">Symmetry</div>
      {MIRRORS.map(([label, plane], i) => (
        <Toggle
          key={label}
          label={label}
          title={`Mirror across the form's ${plane} plane`}
          value={sym.mirror[i]}
          onChange={(on) =>
            onChange({ ...sym, mirror: sym.mirror.map((m, j) => (j === i ? on : m)) as FormSymmetry['mirror'] })
          }
        />
      ))}
      {circular && (
        <NumField
          label="Circular copies"
          unit=""
          min={0}
          value={sym.circular ?? 0}
          onChange={(v) => onChange({ ...sym, circular: Math.round(v) })}
        />
      )}
    </>
  );
}

const CIRCULAR_PRIMS: readonly PrimKind[] = ['cylinder', 'sphere', 'torus'];

function PrimCard({
  params,
  plane,
  center,
  name,
  sym,
}: {
  params: PrimParams;
  plane: PlaneDef;
  center: V3;
  name: string;
  sym: FormSymmetry;
}) {
  const empty = useForm((s) => s.cage.faces.length === 0);
  const labels = LABELS[params.kind];
  const prim = PRIMS.find(([k]) => k === params.kind)!;
  const setParams = (patch: Partial<PrimParams>) => formActions.setTool({ params: { ...params, ...patch } });
  const shown = planeName(plane);
  const options: [PlaneName, string][] = [
    ['XY', 'XY'],
    ['XZ', 'XZ'],
    ['YZ', 'YZ'],
  ];
  if (shown === 'Face') options.push(['Face', 'Face']);
  return (
    <section className="card command" aria-label={prim[1]}>
      <header className="cmd-head">
        <Icon name={prim[2]} size={26} />
        <span className="cmd-head-text">{prim[1]}</span>
        <span className="trailing">{name}</span>
      </header>
      <div className="command-body mesh-panel">
        <div className="mesh-row" role="group" aria-label="Primitives">
          {PRIMS.map(([kind, label, icon]) => (
            <button
              key={kind}
              type="button"
              className="mesh-btn"
              title={label}
              aria-pressed={kind === params.kind}
              onClick={() => formActions.startPrim(kind)}
            >
              <Icon name={icon} size={16} />
            </button>
          ))}
        </div>
        <div className="mesh-panel-head">Placement</div>
        <Seg<PlaneName>
          label="Placement"
          value={shown}
          options={options}
          onChange={(n) => n !== 'Face' && formActions.setTool({ plane: ORIGIN_PLANES[n] })}
        />
        {/* one full-width row each: three labelled fields with units do not fit side by side */}
        {(['X', 'Y', 'Z'] as const).map((axis, i) => (
          <NumField
            key={axis}
            label={`Centre ${axis}`}
            value={center[i]}
            onChange={(v) => formActions.setTool({ center: center.map((c, j) => (j === i ? v : c)) as V3 })}
          />
        ))}
        <div className="mesh-hint">…or click a face of the model / a point on the plane to place it there</div>
        <div className="mesh-panel-head">Dimensions</div>
        {labels.size.map((label, i) => (
          <NumField
            key={label}
            label={label}
            min={0.001}
            value={params.size[i]}
            onChange={(v) => setParams({ size: params.size.map((s, j) => (j === i ? v : s)) as PrimParams['size'] })}
          />
        ))}
        <div className="mesh-panel-head">Faces</div>
        {labels.faces.map((label, i) => (
          <NumField
            key={label}
            label={label}
            unit=""
            min={1}
            value={params.faces[i]}
            onChange={(v) =>
              setParams({
                faces: params.faces.map((s, j) =>
                  j === i ? Math.min(64, Math.max(1, Math.round(v))) : s,
                ) as PrimParams['faces'],
              })
            }
          />
        ))}
        {params.kind === 'cylinder' && (
          <Toggle label="Closed ends" value={params.caps} onChange={(caps) => setParams({ caps })} />
        )}
        {empty && (
          <SymmetryFields
            sym={sym}
            circular={CIRCULAR_PRIMS.includes(params.kind)}
            onChange={(next) => formActions.setTool({ sym: next })}
          />
        )}
      </div>
      <div className="command-actions">
        <button
          type="button"
          className="pill-btn"
          title="Esc"
          onClick={() => (useForm.getState().cage.faces.length ? formActions.cancelTool() : formActions.cancel())}
        >
          Cancel <kbd>Esc</kbd>
        </button>
        <button type="button" className="accent-btn" title="Enter" onClick={() => formActions.okTool()}>
          <Icon name="check" size={16} />
          OK <kbd>Enter</kbd>
        </button>
      </div>
    </section>
  );
}

const FILTERS: [SelFilter, string][] = [
  ['all', 'All'],
  ['vertex', 'Vertex'],
  ['edge', 'Edge'],
  ['face', 'Face'],
  ['body', 'Body'],
];

const plural = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

const WORLD: [V3, V3, V3] = [
  [1, 0, 0],
  [0, 1, 0],
  [0, 0, 1],
];

/** Turns or scales the selected vertices about their centre, as one undo step with the symmetry kept. */
function RotateScale({ verts, centre }: { verts: number[]; centre: V3 }) {
  const [axis, setAxis] = useState<0 | 1 | 2>(2);
  const [angle, setAngle] = useState(15);
  const [scale, setScale] = useState(1.2);
  const run = (xf: Xf) => {
    const cage = useForm.getState().cage;
    const moved = new Map(verts.map((v) => [v, applyXf(xf, cage.verts[v], centre, WORLD)]));
    formActions.moveTo(cage, moved, true);
  };
  return (
    <>
      <div className="mesh-panel-head">Rotate / scale about the selection centre</div>
      <Seg<'0' | '1' | '2'>
        label="Axis"
        value={String(axis) as '0' | '1' | '2'}
        options={[
          ['0', 'X'],
          ['1', 'Y'],
          ['2', 'Z'],
        ]}
        onChange={(a) => setAxis(Number(a) as 0 | 1 | 2)}
        small
      />
      <NumField label="Angle" unit="°" value={angle} onChange={setAngle} />
      <NumField label="Scale" unit="" min={0.001} value={scale} onChange={setScale} />
      <div className="mesh-row">
        <button
          type="button"
          className="pill-btn"
          onClick={() => run({ kind: 'r', axis: WORLD[axis], angle: (angle * Math.PI) / 180 })}
        >
          Rotate
        </button>
        <button type="button" className="pill-btn" onClick={() => run({ kind: 's', f: [scale, scale, scale] })}>
          Scale
        </button>
      </div>
    </>
  );
}

function FaceCard({ corners, plane }: { corners: number; plane: PlaneDef }) {
  const shown = planeName(plane);
  return (
    <section className="card command" aria-label="Face">
      <header className="cmd-head">
        <Icon name="fFace" size={26} />
        <span className="cmd-head-text">Face</span>
        <span className="trailing">{corners} / 4 corners</span>
      </header>
      <div className="command-body mesh-panel">
        <div className="mesh-hint">
          Click four corners. Clicking an existing vertex connects the new face to it (build a form face by face).
        </div>
        <div className="mesh-panel-head">Plane for free corners</div>
        <Seg<'XY' | 'XZ' | 'YZ'>
          label="Plane for free corners"
          value={shown === 'Face' ? 'XY' : shown}
          options={[
            ['XY', 'XY'],
            ['XZ', 'XZ'],
            ['YZ', 'YZ'],
          ]}
          onChange={(n) => formActions.setFaceTool({ plane: ORIGIN_PLANES[n] })}
        />
      </div>
      <div className="command-actions">
        <button type="button" className="pill-btn" title="Esc" onClick={() => formActions.cancelTool()}>
          Done <kbd>Esc</kbd>
        </button>
      </div>
    </section>
  );
}

function EditCard() {
  const s = useForm();
  const closed = isClosed(s.cage);
  const counts = [
    s.sel.verts.length ? `${s.sel.verts.length} vert.` : '',
    s.sel.edges.length ? plural(s.sel.edges.length, 'edge', 'edges') : '',
    s.sel.faces.length ? plural(s.sel.faces.length, 'face', 'faces') : '',
  ].filter(Boolean);
  const verts = selVerts(s.cage, s.sel);
  const centre = [0, 1, 2].map(
    (i) => verts.reduce((sum, v) => sum + s.cage.verts[v][i], 0) / (verts.length || 1),
  ) as V3;
  const moveCentreTo = (axis: number, value: number) => {
    const d = value - centre[axis];
    const moved = new Map(verts.map((v) => [v, s.cage.verts[v].map((x, i) => (i === axis ? x + d : x)) as V3]));
    formActions.moveTo(s.cage, moved, true);
  };
  return (
    <section className="card command" aria-label="Edit Form">
      <header className="cmd-head">
        <Icon name="fEdit" size={26} />
        <span className="cmd-head-text">Edit Form</span>
        <span className="trailing">{s.name}</span>
      </header>
      <div className="command-body mesh-panel">
        <div className="mesh-hint" data-testid="form-summary">
          {s.cage.faces.length} faces · {closed ? 'closed → solid body' : 'open → surface body'}. Click vertices, edges
          or faces (Shift adds, Ctrl removes, drag a box, double-click for a loop), then drag the manipulator. Alt +
          drag extrudes faces / open edges.
        </div>
        <div className="mesh-panel-head">Selection filter</div>
        <Seg<SelFilter>
          label="Selection filter"
          value={s.filter}
          options={FILTERS}
          onChange={formActions.setFilter}
          small
        />
        {counts.length ? (
          <>
            <div className="mesh-panel-head">Selection: {counts.join(' · ')}</div>
            {/* the three short-labelled fields share the card's width, each shrinking with it */}
            <div className="vec3">
              {(['X', 'Y', 'Z'] as const).map((axis, i) => (
                <NumField
                  key={axis}
                  label={axis}
                  value={Math.round(centre[i] * 10000) / 10000}
                  onChange={(v) => moveCentreTo(i, v)}
                />
              ))}
            </div>
            <RotateScale verts={verts} centre={centre} />
            <div className="mesh-panel-head">Manipulator axes</div>
            <Seg<'auto' | 'world'>
              label="Manipulator axes"
              value={s.space}
              options={[
                ['auto', 'Face normal'],
                ['world', 'World'],
              ]}
              onChange={formActions.setSpace}
              small
            />
          </>
        ) : (
          <div className="mesh-hint">Nothing selected. Pick a shape on the Form tab to add another body.</div>
        )}
        <SymmetryFields sym={s.sym} circular onChange={(sym) => formActions.setSym(sym)} />
        <div className="mesh-panel-head">Display</div>
        <Seg<'smooth' | 'box'>
          label="Display"
          value={s.display}
          options={[
            ['smooth', 'Smooth (Alt+3)'],
            ['box', 'Box (Alt+1)'],
          ]}
          onChange={(d) => formActions.setDisplay(d)}
          small
        />
      </div>
      <div className="command-actions">
        <button
          type="button"
          className="pill-btn"
          title="Discard the changes of this form session"
          onClick={() => formActions.cancel()}
        >
          Cancel
        </button>
        <button type="button" className="accent-btn" onClick={() => formActions.finish()}>
          <Icon name="fFinish" size={16} />
          Finish Form
        </button>
      </div>
    </section>
  );
}

export function FormPanel() {
  const active = useForm((s) => s.active);
  const tool = useForm((s) => s.tool);
  const name = useForm((s) => s.name);
  if (!active) return null;
  if (tool?.kind === 'prim')
    return <PrimCard params={tool.params} plane={tool.plane} center={tool.center} name={name} sym={tool.sym} />;
  if (tool?.kind === 'face') return <FaceCard corners={tool.pts.length} plane={tool.plane} />;
  return <EditCard />;
}
