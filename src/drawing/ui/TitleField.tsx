// One text field of the drawing's panels. All keystrokes of one visit to the field are one undo
// step of the drawing.
import { useRef, type ReactNode } from 'react';
import { drawingBurst } from '../history';

let visits = 0;

export function DrawingField(props: {
  label: string;
  value: string;
  placeholder?: string;
  onChange: (v: string) => void;
  testId?: string;
}): ReactNode {
  const visit = useRef(0);
  return (
    <label className="drawing-field">
      <span>{props.label}</span>
      <input
        data-testid={props.testId}
        value={props.value}
        placeholder={props.placeholder}
        onFocus={() => (visit.current = ++visits)}
        onKeyDown={(e) => e.stopPropagation()}
        onChange={(e) => {
          drawingBurst(`field:${props.label}:${visit.current}`);
          props.onChange(e.target.value);
        }}
      />
    </label>
  );
}
