// The small controls the assembly's dialogs share: the head, an X/Y/Z choice, a group of fields
// under a heading, a switch, and the Cancel and OK row.
import type { ReactNode } from 'react';
import { cancelTool, okTool } from '../../store';
import type { Axis } from '../../types';
import { Icon } from '../../../widgets/Icon';
import './dialogs.css';

export function DialogHead({ icon, title, aside }: { icon?: string; title: string; aside?: ReactNode }) {
  return (
    <header className="pp-head">
      <h3>
        {icon && <Icon name={icon} size={16} />}
        {title}
      </h3>
      {aside ? <span className="pp-aside">{aside}</span> : null}
    </header>
  );
}

const AXES: readonly Axis[] = ['x', 'y', 'z'];

export function AxisChoice({ label, value, onChange }: { label: string; value: Axis; onChange(a: Axis): void }) {
  return (
    <div className="asm-dlg-row">
      <span className="asm-num-label">{label}</span>
      <div className="asm-seg" role="group" aria-label={label}>
        {AXES.map((a) => (
          <button
            key={a}
            type="button"
            className={a === value ? 'on' : undefined}
            aria-pressed={a === value}
            onClick={() => onChange(a)}
          >
            {a.toUpperCase()}
          </button>
        ))}
      </div>
    </div>
  );
}

export function Group({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="asm-dlg-group" aria-label={title}>
      <h4>{title}</h4>
      {children}
    </section>
  );
}

export function Switch({ label, on, onChange }: { label: string; on: boolean; onChange(on: boolean): void }) {
  return (
    <button type="button" className="asm-switch-row" role="switch" aria-checked={on} onClick={() => onChange(!on)}>
      <span className={on ? 'asm-switch-knob on' : 'asm-switch-knob'} aria-hidden="true" />
      <span>{label}</span>
    </button>
  );
}

export function CancelOk({ okDisabled = false }: { okDisabled?: boolean }) {
  return (
    <div className="pp-actions">
      <button type="button" title="Cancel (Esc)" onClick={cancelTool}>
        Cancel
      </button>
      <button type="button" title="OK (Enter)" className="accent" disabled={okDisabled} onClick={okTool}>
        OK
      </button>
    </div>
  );
}
