// A point or vector typed as three lengths.
import { NumField } from '../../widgets/fields/NumField';
import type { V3 } from '../../model/types';
import '../../styles/command.css';

export function Vec3Field({ label, value, onChange }: { label: string; value: V3; onChange(v: V3): void }) {
  const set = (k: number, n: number) => onChange(value.map((c, i) => (i === k ? n : c)) as V3);
  return (
    <div className="field-group" role="group" aria-label={label}>
      <span className="group-label">{label}</span>
      <div className="vec3">
        {(['X', 'Y', 'Z'] as const).map((axis, k) => (
          <NumField key={axis} label={axis} value={value[k]} onChange={(n) => set(k, n)} />
        ))}
      </div>
    </div>
  );
}
