// The constraint panel of the 3D-sketch command: the points with their fix toggles and the
// sketch's solve state, the segments with their axis toggles and lengths, the relations between
// segments, and axis snapping. It shows the running command's draft and changes it only through
// `applySketch3d`.
import { useMemo } from 'react';
import { newId, useStore } from '../../model/store';
import type { C3, LenUnit, Sketch3dFeature } from '../../model/types';
import { autoConstrain3d, solve3d } from '../solve3d';
import { applySketch3d } from './applySketch3d';
import { RelationsGroup } from './RelationsGroup';
import { SegmentRow } from './SegmentRow';
import './sketch3d.css';

/** A coordinate as the panel shows it: inches with 3 decimals in an inch document, else mm with 2. */
export function coordText(mm: number, unit: LenUnit): string {
  const v = unit === 'in' ? (mm / 25.4).toFixed(3) : mm.toFixed(2);
  return /^-0(\.0+)?$/.test(v) ? v.slice(1) : v;
}

export function Sketch3dConstraints() {
  const draft = useStore((s) =>
    s.command?.kind === 'sketch3d' && s.command.draft.type === 'sketch3d' ? s.command.draft : null,
  );
  const unit = useStore((s) => s.units);
  if (!draft) return null;
  return <Panel draft={draft} unit={unit} />;
}

function Panel({ draft, unit }: { draft: Sketch3dFeature; unit: LenUnit }) {
  const { points } = draft;
  const constraints = useMemo(() => draft.constraints ?? [], [draft.constraints]);
  const state = useMemo(() => (points.length >= 2 ? solve3d(points, constraints) : null), [points, constraints]);
  const segments = Math.max(0, points.length - 1);
  const apply = (next: C3[]): void => {
    applySketch3d(next);
  };
  const fixOf = (i: number): C3 | undefined => constraints.find((c) => c.kind === 'fix' && c.a === i);
  const toggleFix = (i: number): void => {
    const fix = fixOf(i);
    apply(fix ? constraints.filter((c) => c !== fix) : [...constraints, { id: newId('c3'), kind: 'fix', a: i }]);
  };

  return (
    <div className="sk3-panel">
      <section className="sk3-group" aria-label="Points">
        <h4>
          Points
          {state && <span className="sk3-state">{state.dof === 0 ? 'Fully constrained' : `${state.dof} DOF`}</span>}
        </h4>
        {points.map((p, i) => (
          <div className="sk3-row" key={i} data-point={i}>
            <span className="sk3-name">P{i + 1}</span>
            <span className="sk3-coords">{p.map((v) => coordText(v, unit)).join(', ')}</span>
            <button
              type="button"
              className={fixOf(i) ? 'sk3-toggle on' : 'sk3-toggle'}
              title="Fix point"
              aria-pressed={!!fixOf(i)}
              onClick={() => toggleFix(i)}
            >
              Fix
            </button>
          </div>
        ))}
      </section>
      {segments >= 1 && (
        <section className="sk3-group" aria-label="Segments">
          <h4>Segments</h4>
          {Array.from({ length: segments }, (_, i) => (
            <SegmentRow key={i} index={i} points={points} constraints={constraints} unit={unit} apply={apply} />
          ))}
        </section>
      )}
      {segments >= 2 && <RelationsGroup segments={segments} constraints={constraints} apply={apply} />}
      {segments >= 1 && (
        <button
          type="button"
          className="sk3-button sk3-auto"
          onClick={() => apply(autoConstrain3d(points, constraints, newId))}
        >
          Auto Constrain (snap to axes)
        </button>
      )}
    </div>
  );
}
