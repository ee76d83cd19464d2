// The modal card that the page's own dialogs share with the workbench's other dialogs (the same
// backdrop, card, head and action row). Keys pressed in it are its own: Escape cancels (through
// the workbench's modal layer, wherever the focus is), Enter takes the dialog's default unless a button has the focus (the button then answers itself), and
// no key reaches the workbench's shortcuts meanwhile (nor the browser's own Ctrl chords, such as
// saving the page, beyond the editing ones a text field needs). A press on the backdrop keeps the focus in
// the card, so the keys stay with the dialog; it does not close a file dialog or a question.
import type { KeyboardEvent, ReactNode } from 'react';
import { Modal } from '../../widgets/Modal';
import '../../styles/dialogs.css';
import './pageDialogs.css';

// select all, copy, cut, paste, undo and redo in the name field
const EDITING_CHORDS = new Set(['a', 'c', 'x', 'v', 'z', 'y', 'arrowleft', 'arrowright', 'backspace', 'delete']);

export interface PageModalProps {
  title: string;
  className?: string;
  onEscape: () => void;
  onEnter: () => void;
  /** keys the body handles before Escape and Enter; true when it took the key */
  onKey?: (e: KeyboardEvent) => boolean;
  children: ReactNode;
  actions: ReactNode;
}

export function PageModal({ title, className, onEscape, onEnter, onKey, children, actions }: PageModalProps) {
  const keyDown = (e: KeyboardEvent) => {
    e.stopPropagation();
    if (e.ctrlKey && !EDITING_CHORDS.has(e.key.toLowerCase())) e.preventDefault();
    if (onKey?.(e)) {
      e.preventDefault();
      return;
    }
    if (e.key !== 'Enter' || e.target instanceof HTMLButtonElement || e.nativeEvent.isComposing) return;
    onEnter();
    e.preventDefault();
  };
  return (
    <Modal className="dialog-backdrop page-dialog-backdrop" onEscape={onEscape} onMouseDown={(e) => e.preventDefault()}>
      <div
        className={className ? `dialog-card ${className}` : 'dialog-card'}
        role="dialog"
        aria-modal="true"
        aria-label={title}
        onKeyDown={keyDown}
        onMouseDown={(e) => e.stopPropagation()}
      >
        <div className="dialog-head">{title}</div>
        {children}
        <div className="dialog-actions page-dialog-actions">{actions}</div>
      </div>
    </Modal>
  );
}
