// The Move dialog: the moved components, where the first one stands, and a typed translation or
// turn about an assembly axis through the first one's origin, each applied live. Jointed
// components move only as their joints allow; OK keeps the whole move as one undo step.
import { useState } from 'react';
import { fmtLenU } from '../../../model/units';
import { chain, rot, translation } from '../../mat4';
import { moveBy, useAsm } from '../../store';
import type { Axis, V3 } from '../../types';
import { Num } from './Num';
import { CancelOk, DialogHead, Group } from './parts';

export const MOVE_HINT =
  'Drag the arrows in the view, or type a distance. Jointed components only move as their joints allow; a grounded one stays.';

const AXES: readonly Axis[] = ['x', 'y', 'z'];

export function MoveDialog() {
  const ids = useAsm((s) => (s.tool?.kind === 'move' ? s.tool.occs : undefined));
  const occurrences = useAsm((s) => s.doc?.occurrences);
  const [by, setBy] = useState<V3>([0, 0, 0]);
  const [turn, setTurn] = useState<V3>([0, 0, 0]);
  if (!ids || !occurrences) return null;
  const moved = ids.map((id) => occurrences.find((o) => o.id === id)).filter((o) => o !== undefined);
  const first = moved[0];
  const at: V3 = first ? [first.T[12], first.T[13], first.T[14]] : [0, 0, 0];
  const put = (v: V3, k: number, x: number): V3 => v.map((y, n) => (n === k ? x : y)) as V3;

  const translate = () => {
    moveBy(ids, translation(by));
    setBy([0, 0, 0]);
  };
  const rotate = (k: number) => {
    const back: V3 = [-at[0], -at[1], -at[2]];
    moveBy(ids, chain(translation(at), rot(AXES[k], turn[k]), translation(back)));
  };

  return (
    <section className="pp-card asm-dlg" aria-label="Move">
      <DialogHead title="Move" aside={moved.map((o) => o.name).join(', ')} />
      <p className="pp-hint">{MOVE_HINT}</p>
      <Group title="Position (origin)">
        <span className="pp-mono">{at.map((v) => fmtLenU(v)).join(' · ')}</span>
      </Group>
      <Group title="Translate by">
        {AXES.map((a, k) => (
          <Num key={a} label={a.toUpperCase()} value={by[k]} onChange={(v) => setBy(put(by, k, v))} />
        ))}
        <div className="asm-dlg-tools">
          <button type="button" onClick={translate}>
            Apply translation
          </button>
        </div>
      </Group>
      <Group title="Rotate about (component origin)">
        {AXES.map((a, k) => (
          <Num key={a} label={a.toUpperCase()} angle value={turn[k]} onChange={(v) => setTurn(put(turn, k, v))} />
        ))}
        <div className="asm-dlg-tools">
          {AXES.map((a, k) => (
            <button key={a} type="button" disabled={turn[k] === 0} onClick={() => rotate(k)}>
              {`Rotate ${a.toUpperCase()}`}
            </button>
          ))}
        </div>
      </Group>
      <CancelOk />
    </section>
  );
}
