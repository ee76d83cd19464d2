// The labelled number field of the panels and dialogs: it shows its value in the document unit
// (or as a plain number), reads every keystroke at once, including units and expressions, and
// hands each accepted number straight to its owner. Text that does not read, reads outside the
// minimum or maximum, or is not whole where a count is asked, only marks the field as bad; the
// stored value stays as it was. Enter applies the text
// and confirms (the running command, unless the owner says what else); Escape or leaving the
// field shows the value again.
import { useState, type KeyboardEvent } from 'react';
import { runAction } from '../../model/actions';
import { useUnits } from '../../model/store/selectors';
import type { LenUnit } from '../../model/units';
import { LENGTH_UNIT, numText, numUnitLabel, readNum } from './numText';
import './fields.css';

export interface NumFieldProps {
  label: string;
  /** millimetres for a length field, else the plain number */
  value: number;
  onChange(value: number): void;
  /** "mm" for a length (the default); any other text is a plain number's unit label */
  unit?: string;
  min?: number;
  /** the largest number the field takes, for a field whose command refuses a larger one */
  max?: number;
  /** only whole numbers: a count */
  whole?: boolean;
  /** what Enter confirms after the text is applied; the running command's OK unless given */
  onEnter?(): void;
  /**
   * The text being typed stays while the field has the focus, whatever changes outside (the
   * assembly's fields, whose values the solver moves under them); otherwise a change from outside
   * rewrites it, unless it is the value typed.
   */
  holdWhileFocused?: boolean;
  /** the smaller field of the dialogs in the right-hand panel */
  compact?: boolean;
}

/** Values this close to the last typed one leave the text being typed alone. */
const SAME_VALUE = 1e-12;

interface FieldText {
  text: string;
  bad: boolean;
  /** the last number typed while the field has the focus; null once it is left */
  typed: number | null;
  /** the field has the focus */
  focused: boolean;
  /** the value and units the text was last measured against */
  value: number;
  unit: string;
  docUnit: LenUnit;
}

function fromValue(value: number, unit: string, docUnit: LenUnit): FieldText {
  return { text: numText(value, unit, docUnit), bad: false, typed: null, focused: false, value, unit, docUnit };
}

const confirmCommand = () => void runAction('command.ok');

export function NumField({
  label,
  value,
  onChange,
  unit = LENGTH_UNIT,
  min,
  max,
  whole = false,
  onEnter = confirmCommand,
  holdWhileFocused = false,
  compact = false,
}: NumFieldProps) {
  const docUnit = useUnits();
  const [field, setField] = useState(() => fromValue(value, unit, docUnit));

  // The value or a unit changed since the text was made: rewrite the text, unless the new value
  // is what is being typed (so "0.2" does not turn into "0.200" under the cursor), or the field
  // holds what is typed while it has the focus.
  let shown = field;
  if (field.value !== value || field.unit !== unit || field.docUnit !== docUnit) {
    const typing =
      field.unit === unit &&
      field.docUnit === docUnit &&
      (holdWhileFocused ? field.focused : field.typed !== null && Math.abs(value - field.typed) <= SAME_VALUE);
    shown = typing ? { ...field, value } : fromValue(value, unit, docUnit);
    setField(shown);
  }

  /** What is typed (or applied by Enter) in the field, which has the focus then. */
  function type(text: string) {
    const reading = readNum(text, unit, docUnit, min, max, whole);
    if (!reading.ok) {
      setField({ ...shown, text, bad: true, focused: true });
      return;
    }
    setField({ ...shown, text, bad: false, typed: reading.value, focused: true });
    if (Math.abs(reading.value - value) > SAME_VALUE) onChange(reading.value);
  }

  function onKeyDown(e: KeyboardEvent<HTMLInputElement>) {
    // the field's keys are its own: none reaches the workbench's shortcuts
    e.stopPropagation();
    if (e.key === 'Enter') {
      e.preventDefault();
      type(shown.text);
      onEnter();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      setField(fromValue(value, unit, docUnit));
      e.currentTarget.blur();
    }
  }

  return (
    <label className={compact ? 'field compact' : 'field'}>
      <span className="field-label">{label}</span>
      <span className={shown.bad ? 'num bad' : 'num'}>
        <input
          type="text"
          inputMode="decimal"
          spellCheck={false}
          autoComplete="off"
          aria-label={label}
          aria-invalid={shown.bad}
          value={shown.text}
          onFocus={() => setField({ ...shown, focused: true })}
          onChange={(e) => type(e.target.value)}
          onKeyDown={onKeyDown}
          onBlur={() => setField(fromValue(value, unit, docUnit))}
        />
        <span className="unit">{numUnitLabel(unit, docUnit)}</span>
      </span>
    </label>
  );
}
