// A direction chosen as a world axis, with a button that turns it round.
import { Icon } from '../../widgets/Icon';
import type { V3 } from '../../model/types';
import { AXES, axisName } from './axes';
import '../../styles/command.css';

export function AxisPicker({ label, value, onChange }: { label: string; value: V3; onChange(v: V3): void }) {
  const on = axisName(value).replace(/^-/, '');
  return (
    <div className="field axis-picker">
      <span className="field-label">{label}</span>
      <div className="seg small" role="group" aria-label={label}>
        {AXES.map(([name, dir]) => (
          <button
            key={name}
            type="button"
            className={on === name ? 'on' : undefined}
            aria-pressed={on === name}
            onClick={() => onChange([dir[0], dir[1], dir[2]])}
          >
            {name}
          </button>
        ))}
        <button
          type="button"
          title="Flip"
          aria-label={`Flip ${label}`}
          onClick={() => onChange([-value[0] || 0, -value[1] || 0, -value[2] || 0])}
        >
          <Icon name="flip" size={14} />
        </button>
      </div>
    </div>
  );
}
