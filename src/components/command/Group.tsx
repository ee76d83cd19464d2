// A labelled group of the dialog's rows, a short help line, and a button that turns a direction round.
import type { ReactNode } from 'react';
import { Icon } from '../../widgets/Icon';
import '../../styles/command.css';

export function Group({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="field-group" role="group" aria-label={label}>
      <span className="group-label">{label}</span>
      {children}
    </div>
  );
}

export function Hint({ children }: { children: ReactNode }) {
  return <p className="hint-small">{children}</p>;
}

export function FlipButton({ label, onClick }: { label: string; onClick(): void }) {
  return (
    <button type="button" className="pill-btn flip-btn" onClick={onClick}>
      <Icon name="flip" size={14} />
      {label}
    </button>
  );
}

/** Buttons of which the one matching is marked, as a `Seg` without a value of its own. */
export function ButtonRow({ items }: { items: readonly { label: string; on: boolean; onClick(): void }[] }) {
  return (
    <div className="seg">
      {items.map((b) => (
        <button key={b.label} type="button" className={b.on ? 'on' : undefined} aria-pressed={b.on} onClick={b.onClick}>
          {b.label}
        </button>
      ))}
    </div>
  );
}
