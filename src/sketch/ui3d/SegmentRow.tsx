// One segment of the 3D sketch panel: its axis toggles (at most one axis each) and its length,
// which typing dimensions and clearing frees.
import { useState, type KeyboardEvent } from 'react';
import { newId, useStore } from '../../model/store';
import type { C3, LenUnit, V3 } from '../../model/types';
import { evalLen, fmtLenEdit } from '../../model/units';
import { segLength } from '../solve3d';

export const AXES = [
  { kind: 'axisX', letter: 'X', colour: '#ff5a5a' },
  { kind: 'axisY', letter: 'Y', colour: '#4cd964' },
  { kind: 'axisZ', letter: 'Z', colour: '#4fb3ff' },
] as const;

const isAxis = (c: C3): boolean => c.kind === 'axisX' || c.kind === 'axisY' || c.kind === 'axisZ';

export const LENGTH_MESSAGE = 'Enter a positive length';

interface Props {
  index: number;
  points: V3[];
  constraints: C3[];
  unit: LenUnit;
  apply(next: C3[]): void;
}

export function SegmentRow({ index, points, constraints, unit, apply }: Props) {
  const axis = constraints.find((c) => c.a === index && isAxis(c));
  const length = constraints.find((c) => c.kind === 'length' && c.a === index);
  const shown = fmtLenEdit(length?.value ?? segLength(points, index), unit);
  // the field's text while typing; the shown length otherwise
  const [typed, setTyped] = useState<string | null>(null);

  const chooseAxis = (kind: C3['kind']): void => {
    const rest = constraints.filter((c) => c !== axis);
    apply(axis?.kind === kind ? rest : [...rest, { id: newId('c3'), kind, a: index }]);
  };
  const removeLength = (): void => apply(constraints.filter((c) => c !== length));
  const onKey = (e: KeyboardEvent<HTMLInputElement>): void => {
    if (e.key !== 'Enter') return;
    const text = e.currentTarget.value.trim();
    if (text === '') {
      setTyped(null);
      if (length) removeLength();
      return;
    }
    const mm = evalLen(text, {}, unit);
    if (mm === null || !(mm > 0)) {
      useStore.getState().toast(LENGTH_MESSAGE, 'error');
      return;
    }
    setTyped(null);
    const rest = constraints.filter((c) => c !== length);
    apply([...rest, { id: length?.id ?? newId('c3'), kind: 'length', a: index, value: mm }]);
  };

  return (
    <div className="sk3-row" data-segment={index}>
      <span className="sk3-name">S{index + 1}</span>
      {AXES.map(({ kind, letter, colour }) => {
        const on = axis?.kind === kind;
        return (
          <button
            key={kind}
            type="button"
            className={on ? 'sk3-toggle on' : 'sk3-toggle'}
            title={`Parallel to ${letter} axis`}
            aria-pressed={on}
            style={on ? { color: colour, borderColor: colour } : undefined}
            onClick={() => chooseAxis(kind)}
          >
            ∥{letter}
          </button>
        );
      })}
      <input
        className="sk3-length"
        title="Length - type a value to dimension it, clear to remove"
        value={typed ?? shown}
        onChange={(e) => setTyped(e.target.value)}
        onBlur={() => setTyped(null)}
        onKeyDown={onKey}
      />
      {length && (
        <button type="button" className="sk3-remove" title="Remove length" onClick={removeLength}>
          ×
        </button>
      )}
    </div>
  );
}
