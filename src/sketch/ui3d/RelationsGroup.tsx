// The relations between segments of a 3D sketch: parallel, perpendicular and equal length, added
// from two segment choices and listed with a delete button each.
import { useState } from 'react';
import { newId } from '../../model/store';
import type { C3 } from '../../model/types';

const KINDS = [
  { kind: 'parallel', label: 'Parallel' },
  { kind: 'perpendicular', label: 'Perpendicular' },
  { kind: 'equal', label: 'Equal length' },
] as const;
type RelationKind = (typeof KINDS)[number]['kind'];

const labelOf = (kind: C3['kind']): string => KINDS.find((k) => k.kind === kind)?.label ?? kind;

interface Props {
  segments: number;
  constraints: C3[];
  apply(next: C3[]): void;
}

export function RelationsGroup({ segments, constraints, apply }: Props) {
  const [kind, setKind] = useState<RelationKind>('parallel');
  const [a, setA] = useState(0);
  const [b, setB] = useState(1);
  const relations = constraints.filter((c) => KINDS.some((k) => k.kind === c.kind));
  const segOptions = Array.from({ length: segments }, (_, i) => (
    <option key={i} value={i}>
      S{i + 1}
    </option>
  ));
  const first = Math.min(a, segments - 1);
  const second = Math.min(b, segments - 1);

  return (
    <section className="sk3-group" aria-label="Relations">
      <h4>Relations</h4>
      <div className="sk3-row">
        <select aria-label="Relation" value={kind} onChange={(e) => setKind(e.target.value as RelationKind)}>
          {KINDS.map((k) => (
            <option key={k.kind} value={k.kind}>
              {k.label}
            </option>
          ))}
        </select>
        <select aria-label="First segment" value={first} onChange={(e) => setA(Number(e.target.value))}>
          {segOptions}
        </select>
        <select aria-label="Second segment" value={second} onChange={(e) => setB(Number(e.target.value))}>
          {segOptions}
        </select>
        <button
          type="button"
          className="sk3-button"
          disabled={first === second}
          onClick={() => apply([...constraints, { id: newId('c3'), kind, a: first, b: second }])}
        >
          Add
        </button>
      </div>
      {relations.map((c) => (
        <div className="sk3-row" key={c.id} data-relation={c.id}>
          <span className="sk3-relation">
            {labelOf(c.kind)} S{c.a + 1} · S{(c.b ?? 0) + 1}
          </span>
          <button
            type="button"
            className="sk3-remove"
            title="Remove relation"
            onClick={() => apply(constraints.filter((x) => x !== c))}
          >
            ×
          </button>
        </div>
      ))}
    </section>
  );
}
