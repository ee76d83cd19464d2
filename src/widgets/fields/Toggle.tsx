// A labelled switch; a click reports the opposite of its value.
import './fields.css';

export interface ToggleProps {
  label: string;
  value: boolean;
  onChange(value: boolean): void;
  /** the tooltip */
  title?: string;
}

export function Toggle({ label, value, onChange, title }: ToggleProps) {
  return (
    <button
      type="button"
      className="toggle"
      role="switch"
      aria-checked={value}
      title={title}
      onClick={() => onChange(!value)}
    >
      <span className={value ? 'switch on' : 'switch'} aria-hidden="true" />
      <span className="toggle-label">{label}</span>
    </button>
  );
}
