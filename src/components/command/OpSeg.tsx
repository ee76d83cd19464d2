// How a new shape meets the bodies already there.
import { Seg } from '../../widgets/fields/Seg';
import type { Op } from '../../model/types';
import '../../styles/command.css';

export const OPS: readonly (readonly [Op, string])[] = [
  ['join', 'Join'],
  ['cut', 'Cut'],
  ['intersect', 'Intersect'],
  ['new', 'New body'],
];

export function OpSeg({ value, onChange }: { value: Op; onChange(op: Op): void }) {
  return (
    <div className="field-group">
      <span className="group-label">Operation</span>
      <Seg value={value} options={OPS} onChange={onChange} label="Operation" />
    </div>
  );
}
