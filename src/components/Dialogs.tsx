// The application options and document settings dialogs: whichever the design store's `dialog`
// names shows as a modal card over a darkened backdrop. Every change applies at once, so there is
// only a Close button; a click on the backdrop or Escape closes too.
import { useRef, type ReactNode } from 'react';
import { useStore } from '../model/store';
import { selectDialog } from '../model/store/selectors';
import { Modal } from '../widgets/Modal';
import { DocSettingsBody } from './DialogsDocSettings';
import { OptionsBody } from './DialogsOptions';
import '../styles/dialogs.css';

const TITLES = { options: 'Application Options', docSettings: 'Document Settings' } as const;

function close() {
  // which dialog is open is the panels' own field; no document or history is involved
  useStore.getState().setDialog(null);
}

function SettingsModal({ title, children }: { title: string; children: ReactNode }) {
  // a press that starts in the card and ends on the backdrop (selecting text, say) is no click on it
  const pressedBackdrop = useRef(false);
  return (
    <Modal
      className="dialog-backdrop"
      onEscape={close}
      onPointerDown={(e) => (pressedBackdrop.current = e.target === e.currentTarget)}
      onClick={(e) => {
        if (pressedBackdrop.current && e.target === e.currentTarget) close();
        pressedBackdrop.current = false;
      }}
    >
      <div className="dialog-card" role="dialog" aria-modal="true" aria-label={title}>
        <div className="dialog-head">{title}</div>
        <div className="dialog-body">{children}</div>
        <div className="dialog-actions">
          <button type="button" className="pill-btn" onClick={close}>
            Close
          </button>
        </div>
      </div>
    </Modal>
  );
}

export function Dialogs() {
  const dialog = useStore(selectDialog);
  if (!dialog) return null;
  return (
    <SettingsModal title={TITLES[dialog]}>{dialog === 'options' ? <OptionsBody /> : <DocSettingsBody />}</SettingsModal>
  );
}
