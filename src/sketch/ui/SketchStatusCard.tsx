// The property panel while a 2D sketch is open: how many entities and constraints it has, whether
// it is solved and how much is still free, and the tips on drawing, typing sizes and dimensions.
import { actionById, keyLabel } from '../../model/actions';
import { useStore } from '../../model/store';
import { SKETCH } from './sketchTab';

const CONSTRUCTION = 'sketch.toggleConstruction';

/**
 * Where Construction is found: the sketch tab's button, by its label and panel, and its shortcut
 * when it has one, else the sketch's right-click menu.
 */
export function constructionTip(): string {
  const action = actionById(CONSTRUCTION);
  const panel = SKETCH.find((p) => p.cols.flat().some((b) => b.action === CONSTRUCTION));
  const label = action?.label ?? 'Construction';
  const key = action?.keys?.[0];
  const button = panel ? `${label} on the ${panel.title} panel` : label;
  const also = key ? `or ${keyLabel(key)}` : 'or right-click';
  return `Select lines and press ${button} (${also}) for revolve axes and helper lines.`;
}

/** [big, small]: the status words of the open sketch. */
export function sketchStatus(solveOk: boolean, dof: number): [string, string] {
  if (!solveOk) return ['Conflict', 'over-constrained'];
  if (dof === 0) return ['Fully', 'constrained'];
  return [`${dof} DOF`, 'free to move'];
}

export function SketchStatusCard() {
  const sketch = useStore((s) => (s.mode === 'sketch' ? s.sketch : null));
  const dof = useStore((s) => s.dof);
  const solveOk = useStore((s) => s.solveOk);
  const inch = useStore((s) => s.units === 'in');
  if (!sketch) return null;
  const [big, small] = sketchStatus(solveOk, dof);
  return (
    <section className="sk-status" aria-label="Sketch status">
      <dl>
        <div>
          <dt>Entities</dt>
          <dd>{sketch.entities.length}</dd>
        </div>
        <div>
          <dt>Constraints</dt>
          <dd>{sketch.constraints.length}</dd>
        </div>
        <div className={solveOk ? (dof === 0 ? 'ok' : 'free') : 'bad'}>
          <dt>Status</dt>
          <dd>
            {big} <small>{small}</small>
          </dd>
        </div>
      </dl>
      <ul className="sk-tips">
        <li>Blue geometry can still move; white is fully defined.</li>
        <li>
          Dimension: click a line, then empty space, for its length. Click two points, then where the dimension goes,
          for a distance.
        </li>
        <li>
          While drawing, just type a size (<code>Tab</code> = next box, <code>Enter</code> = place). Typed values become
          dimensions.
        </li>
        <li>
          Values accept math: <code>40/2+5</code>
          {inch ? (
            <>
              {' and units: '}
              <code>3/8</code>, <code>1 1/4</code>, <code>12 mm</code>
            </>
          ) : (
            <>
              {' and units: '}
              <code>1/4 in</code>, <code>2&quot;</code>
            </>
          )}
        </li>
        <li>Drawing near an existing point snaps and connects automatically.</li>
        <li>{constructionTip()}</li>
      </ul>
    </section>
  );
}
