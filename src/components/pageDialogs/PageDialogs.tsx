// Shows the oldest of the page's own dialogs that wait for an answer (see store.ts). Each opens
// afresh: a new request mounts a new dialog with its own folder, name and filter.
import { FileDialog } from './FileDialog';
import { QuestionDialog } from './QuestionDialog';
import { selectShowing, usePageDialogs } from './store';

export function PageDialogs() {
  const request = usePageDialogs(selectShowing);
  if (!request) return null;
  switch (request.kind) {
    case 'ask':
      return (
        <QuestionDialog
          key={request.id}
          message={request.message}
          options={request.options}
          onAnswer={request.settle}
        />
      );
    case 'open':
      return <FileDialog key={request.id} kind="open" options={request.options} onAnswer={request.settle} />;
    case 'save':
      return <FileDialog key={request.id} kind="save" options={request.options} onAnswer={request.settle} />;
  }
}
