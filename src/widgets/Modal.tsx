// The layer every modal dialog of the workbench is drawn in: its backdrop over the whole window,
// with the dialog's card inside. While it is open it is the newest overlay of the input router, so
// Escape reaches it before any field, menu behind it, environment or shortcut: Escape closes the
// dialog (or cancels it) and goes no further, so it never also cancels a command or reaches the
// view. Other keys reach the dialog's own fields and buttons and nothing behind it: no shortcut
// acts behind a modal dialog. A dialog may take more keys the same way (`onOverlayKey`); the
// backdrop's own behaviour (a press or a click on it) is the dialog's, given as its props.
import type { HTMLAttributes } from 'react';
import { useOverlayKeys } from './useOutsideClick';

export interface ModalProps extends HTMLAttributes<HTMLDivElement> {
  /** Escape: what closes or cancels the dialog */
  onEscape: () => void;
  /** other keys it takes before anything else sees them; true when it took one */
  onOverlayKey?: (e: KeyboardEvent) => boolean;
}

export function Modal({ onEscape, onOverlayKey, children, ...backdrop }: ModalProps) {
  useOverlayKeys(
    (e) => {
      if (e.key === 'Escape') {
        onEscape();
        return true;
      }
      return onOverlayKey?.(e) ?? false;
    },
    true,
    true,
  );
  return <div {...backdrop}>{children}</div>;
}
