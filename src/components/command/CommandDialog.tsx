// The running command's dialog in the right-hand column: the kind's title and preview state, the
// tool card, the rows of the kind, the failure of the last preview, and Cancel and OK. It keeps no
// state: every render reads the draft and its status anew.
import { runAction } from '../../model/actions';
import { missingPick, useStore } from '../../model/store';
import { selectStatusOf } from '../../model/store/selectors';
import { featureLabel } from '../../model/types';
import { ToolCard } from '../toolCard/ToolCard';
import { featureIcon } from '../../model/featureIcons';
import { Icon } from '../../widgets/Icon';
import { KindRows } from './KindRows';
import '../../styles/command.css';

export function CommandDialog() {
  const command = useStore((s) => s.command);
  const rebuilding = useStore((s) => s.rebuilding);
  const status = useStore(selectStatusOf(command?.draft.id ?? ''));
  if (!command) return null;
  const { draft } = command;
  const failed = status !== null && !status.ok;
  const title = command.editId !== undefined ? `Edit ${draft.name}` : featureLabel(draft);
  const state = rebuilding ? 'computing…' : status?.ok ? 'preview' : '';
  const finish = command.kind === 'sketch3d' && command.pick === 'edit3d';
  return (
    <section className="card command" aria-label={title}>
      <header className="cmd-head">
        <Icon name={featureIcon(draft) ?? 'more'} size={26} />
        <span className="cmd-head-text">{title}</span>
        <span className="trailing" aria-live="polite">
          {state}
        </span>
      </header>
      <ToolCard embedded />
      <div className="command-body">
        <KindRows draft={draft} />
      </div>
      {failed && (
        <div className="cmd-error" role="alert">
          <Icon name="warning" size={16} />
          <span>{status.error}</span>
        </div>
      )}
      <div className="command-actions">
        <button type="button" className="pill-btn" title="Esc" onClick={() => runAction('command.cancel')}>
          Cancel <kbd>Esc</kbd>
        </button>
        <button
          type="button"
          className="accent-btn"
          title="Enter"
          disabled={failed || missingPick(draft) !== null}
          onClick={() => runAction('command.ok')}
        >
          <Icon name="check" size={16} />
          {finish ? 'Finish' : 'OK'} <kbd>Enter</kbd>
        </button>
      </div>
    </section>
  );
}
