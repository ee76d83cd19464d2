// The page's own yes/no question: the message (its blank lines kept), a sign for a warning or an
// error, and the two buttons. The first ("yes") button is the default, as on the desktop: Enter
// answers true, Escape and the other button false.
import { useEffect, useRef } from 'react';
import type { AskOptions } from '../../kernel/dialogs';
import { Icon } from '../../widgets/Icon';
import { PageModal } from './PageModal';

export function QuestionDialog({
  message,
  options,
  onAnswer,
}: {
  message: string;
  options: AskOptions;
  onAnswer: (yes: boolean) => void;
}) {
  const ok = useRef<HTMLButtonElement>(null);
  useEffect(() => ok.current?.focus(), []);
  const kind = options.kind ?? 'info';
  return (
    <PageModal
      title={options.title || 'Plovex'}
      className={`page-question ${kind}`}
      onEscape={() => onAnswer(false)}
      onEnter={() => onAnswer(true)}
      actions={
        <>
          <button type="button" className="pill-btn" onClick={() => onAnswer(false)}>
            {options.cancelLabel || 'No'}
          </button>
          <button type="button" className="accent-btn" ref={ok} onClick={() => onAnswer(true)}>
            {options.okLabel || 'Yes'}
          </button>
        </>
      }
    >
      <div className="dialog-body page-question-body">
        {kind !== 'info' && (
          <span className="page-question-sign" aria-hidden="true">
            <Icon name="warning" size={22} />
          </span>
        )}
        <p className="page-question-message">{message}</p>
      </div>
    </PageModal>
  );
}
