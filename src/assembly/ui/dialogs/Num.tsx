// The number field of the assembly's dialogs: a length shown in the document unit (an inch
// document edits five decimals) or an angle in degrees, read again at every keystroke as a length
// or number expression. Text that does not read, is not finite or falls below the minimum only
// marks the field; Enter applies the text and presses OK of the running command; Escape, or
// leaving the field, shows the value again. While the field has the focus, the text being typed
// stays, whatever changes outside.
import { useState, type KeyboardEvent } from 'react';
import { useStore } from '../../../model/store';
import { evalExpr, evalLen, fmtLenEdit, unitLabel, type LenUnit } from '../../../model/units';
import { okTool } from '../../store';
import './dialogs.css';

export interface NumProps {
  label: string;
  /** millimetres for a length, degrees for an angle */
  value: number;
  onChange(value: number): void;
  angle?: boolean;
  min?: number;
}

/** A change this small is no change. */
const SAME = 1e-12;

/** An angle with at most three decimals, never "-0". */
function angleText(deg: number): string {
  const v = Number(deg.toFixed(3));
  return String(v === 0 ? 0 : v);
}

export function numText(value: number, angle: boolean, unit: LenUnit): string {
  return angle ? angleText(value) : fmtLenEdit(value, unit);
}

/** What a typed text means in the field, or null when it marks the field as bad. */
export function readNumText(text: string, angle: boolean, unit: LenUnit, min?: number): number | null {
  const v = angle ? evalExpr(text) : evalLen(text, {}, unit);
  // converting units and back leaves float noise below a minimum typed exactly
  if (v === null || !Number.isFinite(v) || (min !== undefined && v < min - SAME)) return null;
  return v;
}

export function Num({ label, value, onChange, angle = false, min }: NumProps) {
  const unit: LenUnit = useStore((s) => (s.units === 'in' ? 'in' : 'mm'));
  // the text being typed while the field has the focus; null shows the value
  const [typing, setTyping] = useState<string | null>(null);
  const [bad, setBad] = useState(false);
  const text = typing ?? numText(value, angle, unit);

  const apply = (t: string) => {
    const v = readNumText(t, angle, unit, min);
    setBad(v === null);
    if (v !== null && Math.abs(v - value) > SAME) onChange(v);
  };
  const restore = () => {
    setTyping(null);
    setBad(false);
  };
  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    // the field's keys are its own: none reaches the view's shortcuts
    e.stopPropagation();
    if (e.key === 'Enter') {
      e.preventDefault();
      apply(text);
      okTool();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      restore();
      e.currentTarget.blur();
    }
  };

  return (
    <label className="asm-num-field">
      <span className="asm-num-label">{label}</span>
      <span className={bad ? 'asm-num bad' : 'asm-num'}>
        <input
          type="text"
          inputMode="decimal"
          spellCheck={false}
          autoComplete="off"
          aria-label={label}
          aria-invalid={bad}
          value={text}
          onFocus={() => setTyping(numText(value, angle, unit))}
          onChange={(e) => {
            setTyping(e.target.value);
            apply(e.target.value);
          }}
          onKeyDown={onKeyDown}
          onBlur={restore}
        />
        <span className="asm-num-unit">{angle ? '°' : unitLabel(unit)}</span>
      </span>
    </label>
  );
}
