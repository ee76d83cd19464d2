// A row of buttons choosing one value; the chosen one is drawn on. Clicking the button already on
// reports its value again, so the owner decides whether that changes anything.
import './fields.css';

export interface SegProps<T extends string> {
  value: T;
  options: readonly (readonly [T, string])[];
  onChange(value: T): void;
  small?: boolean;
  /** names the row for assistive technology when no visible label does */
  label?: string;
}

export function Seg<T extends string>({ value, options, onChange, small, label }: SegProps<T>) {
  return (
    <div className={small ? 'seg small' : 'seg'} role="group" aria-label={label}>
      {options.map(([v, text]) => (
        <button
          key={v}
          type="button"
          className={v === value ? 'on' : undefined}
          aria-pressed={v === value}
          onClick={() => onChange(v)}
        >
          {text}
        </button>
      ))}
    </div>
  );
}
