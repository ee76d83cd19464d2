// The number field of the assembly's dialogs: the shared field, compact, with a length in the
// document unit or an angle in degrees; Enter presses OK of the running assembly command, and
// what is typed stays while the field has the focus (the solver moves the values under it).
import { NumField } from '../../../widgets/fields/NumField';
import { LENGTH_UNIT } from '../../../widgets/fields/numText';
import { okTool } from '../../store';

export interface NumProps {
  label: string;
  /** millimetres for a length, degrees for an angle */
  value: number;
  onChange(value: number): void;
  angle?: boolean;
  min?: number;
}

export function Num({ angle = false, ...field }: NumProps) {
  return <NumField {...field} unit={angle ? '°' : LENGTH_UNIT} onEnter={okTool} holdWhileFocused compact />;
}
