// The one-line field where a note's text is typed, placed at the press point on the sheet.
import type { ReactNode } from 'react';
import { drawingActions } from '../actions';
import type { V2 } from '../../model/types';
import { canvasActions } from '../canvas';

export function NoteInput({ at, W, H }: { at: V2; W: number; H: number }): ReactNode {
  const close = () => canvasActions.openNote(null);
  return (
    <input
      className="drawing-note-input"
      data-testid="drawing-note-input"
      autoFocus
      placeholder="Note text, Enter"
      style={{
        left: `${(at[0] / W) * 100}%`,
        top: `${((at[1] - 6) / H) * 100}%`,
        width: `${(90 / W) * 100}%`,
        height: `${(14 / H) * 100}%`,
      }}
      onKeyDown={(e) => {
        e.stopPropagation();
        if (e.key === 'Escape') close();
        if (e.key !== 'Enter') return;
        const text = e.currentTarget.value;
        if (text.trim()) drawingActions.addNote(at[0], at[1], text);
        close();
      }}
      onBlur={close}
    />
  );
}
