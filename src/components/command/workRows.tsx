// The rows of work axes, work points and coordinate systems.
import { UCS_ALIGNED_MESSAGE } from '../../model/commands';
import { useStore } from '../../model/store';
import { axisFromRefs } from '../../model/planes';
import type { UcsFeature, V3, WorkAxisFeature, WorkPointFeature } from '../../model/types';
import { cross, len } from '../../model/vec';
import { AxisPicker } from './AxisPicker';
import { up } from './draft';
import { Hint } from './Group';
import { FixedPickRow, ModePickRow } from './PickRow';
import { Vec3Field } from './Vec3Field';

export function WorkAxisRows({ draft }: { draft: WorkAxisFeature }) {
  const refs = draft.refs ?? [];
  const answer = axisFromRefs(refs);
  const point = refs.length === 1 && refs[0].kind === 'point' ? refs[0].p : null;
  return (
    <>
      <FixedPickRow
        label="Picked"
        count={refs.length}
        text={refs.length ? refs.map((r) => r.kind).join(' + ') : 'points / lines / planes'}
        onClear={() => up({ refs: [] })}
      />
      {answer && 'label' in answer && (
        <div className="field">
          <span className="field-label">Axis</span>
          <span className="field-value">{answer.label}</span>
        </div>
      )}
      <AxisPicker
        label={point ? 'Through the point along' : 'Or origin axis'}
        value={draft.dir}
        onChange={(dir) =>
          up(point ? { dir, origin: [point[0], point[1], point[2]] } : { dir, origin: [0, 0, 0], refs: [] })
        }
      />
      <Vec3Field label="Point" value={point ?? draft.origin} onChange={(origin) => up({ origin })} />
      <Hint>
        click two points (corners, work points, 3D sketch points), a point and a plane (normal through it), a point and
        a line (parallel through it), two planes (where they meet), or an edge / line / round face.
      </Hint>
    </>
  );
}

export function WorkPointRows({ draft }: { draft: WorkPointFeature }) {
  return (
    <>
      <ModePickRow label="Location" mode="point3d" count={1} text="click on the model" />
      <Vec3Field label="Point" value={draft.point} onChange={(point) => up({ point })} />
    </>
  );
}

const alongOneLine = (a: V3, b: V3) => len(cross(a, b)) < 1e-9 * Math.max(1e-300, len(a) * len(b));

export function UcsRows({ draft }: { draft: UcsFeature }) {
  function setAxis(patch: { xDir: V3 } | { yDir: V3 }) {
    const x = 'xDir' in patch ? patch.xDir : draft.xDir;
    const y = 'yDir' in patch ? patch.yDir : draft.yDir;
    if (alongOneLine(x, y)) return useStore.getState().toast(UCS_ALIGNED_MESSAGE, 'error');
    up(patch);
  }
  return (
    <>
      <Vec3Field label="Origin" value={draft.origin} onChange={(origin) => up({ origin })} />
      <AxisPicker label="X axis" value={draft.xDir} onChange={(xDir) => setAxis({ xDir })} />
      <AxisPicker label="Y axis" value={draft.yDir} onChange={(yDir) => setAxis({ yDir })} />
    </>
  );
}
