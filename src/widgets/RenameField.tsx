// The field that renames a row of a browser tree in place: the part's features and the
// assembly's occurrences and joints alike. The owner decides what a typed name means (an empty
// or blank one keeps the name).
import { useRef } from 'react';

/**
 * The name field: Enter renames to the typed text (an empty text keeps the name); Escape or
 * leaving the field keeps the name. Keys typed here stay here.
 */
export function RenameField({ name, onDone }: { name: string; onDone: (text: string | null) => void }) {
  const done = useRef(false);
  const finish = (text: string | null) => {
    if (done.current) return;
    done.current = true;
    onDone(text);
  };
  return (
    <input
      className="rename-field"
      aria-label="Name"
      defaultValue={name}
      autoFocus
      onFocus={(e) => e.currentTarget.select()}
      onClick={(e) => e.stopPropagation()}
      onDoubleClick={(e) => e.stopPropagation()}
      onKeyDown={(e) => {
        e.stopPropagation();
        if (e.key === 'Enter') finish(e.currentTarget.value);
        else if (e.key === 'Escape') finish(null);
      }}
      onBlur={() => finish(null)}
    />
  );
}
