// The rows of a 3D sketch: adding points by clicks or by typing, then moving and deleting them in
// edit mode, with the rows an environment adds to the kind (the sketch's constraints) under them.
import type { FC } from 'react';
import { runAction } from '../../model/actions';
import { commandRowsOf } from '../../model/input';
import { withoutPoint } from '../../model/actions/edit';
import { useStore } from '../../model/store';
import { useUnits } from '../../model/store/selectors';
import type { PickMode } from '../../model/session';
import type { Sketch3dFeature, V3 } from '../../model/types';
import { setPick, up, usePick } from './draft';
import { ButtonRow, Hint } from './Group';
import { ModePickRow } from './PickRow';
import { Vec3Field } from './Vec3Field';

/** Makes point i the selected one of the running command, or none. */
function selectPoint(i: number | undefined): void {
  useStore.getState().selectDraftPoint(i);
}

function switchMode(mode: PickMode): void {
  setPick(mode);
  selectPoint(undefined);
}

export function Sketch3dRows({ draft }: { draft: Sketch3dFeature }) {
  const editing = usePick() === 'edit3d';
  const sel = useStore((s) => s.command?.sel);
  const unit = useUnits();
  const points = draft.points;
  const Added = commandRowsOf('sketch3d') as FC | null;
  const selected = editing && sel !== undefined && sel >= 0 && sel < points.length ? sel : null;

  const setPoint = (i: number, p: V3) => up({ points: points.map((q, k) => (k === i ? p : q)) });
  function removeLast() {
    const last = points.length - 1;
    up({ points: points.slice(0, last), constraints: withoutPoint(draft.constraints ?? [], last) });
  }
  function addPoint() {
    const last = points[points.length - 1];
    up({ points: [...points, last ? [last[0] + 10, last[1], last[2]] : [0, 0, 0]] });
  }

  return (
    <>
      <ButtonRow
        items={[
          { label: 'Add points', on: !editing, onClick: () => switchMode('point3d') },
          { label: 'Edit points', on: editing, onClick: () => switchMode('edit3d') },
        ]}
      />
      {editing ? (
        <Hint>
          Click a point in the view (or its row here), then drag an arrow to move it along X / Y / Z, or a square to
          move it in that plane. Shift = {unit === 'in' ? '0.01 in' : '0.1 mm'} steps.
        </Hint>
      ) : (
        <ModePickRow
          label="Points"
          mode="point3d"
          count={points.length}
          onClear={() => up({ points: [], constraints: [] })}
        />
      )}
      {points.map((p, i) => (
        <div
          key={i}
          className={i === selected ? 'point-row active' : 'point-row'}
          onClick={editing && i !== selected ? () => selectPoint(i) : undefined}
        >
          <Vec3Field label={`P${i + 1}`} value={p} onChange={(q) => setPoint(i, q)} />
        </div>
      ))}
      {selected !== null && (
        <ButtonRow
          items={[
            { label: `Delete P${selected + 1}`, on: false, onClick: () => runAction('sketch3d.deletePoint') },
            { label: 'Deselect', on: false, onClick: () => selectPoint(undefined) },
          ]}
        />
      )}
      {!editing && points.length > 0 && (
        <button type="button" className="pill-btn" onClick={removeLast}>
          Remove last point
        </button>
      )}
      {Added && <Added />}
      <button type="button" className="pill-btn" onClick={addPoint}>
        + Add point (+X 10)
      </button>
      <Hint>
        {editing ? 'OK finishes the 3D sketch.' : 'OK when done adding: you can then move the points (edit mode).'} Use
        it as a Sweep or Pipe path (it need not be flat).
      </Hint>
    </>
  );
}
