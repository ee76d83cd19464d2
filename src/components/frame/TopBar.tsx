// The top bar: the maker's mark and the product name, the file buttons, undo and redo on the
// active history, the document tabs, the kernel status and the help button. The active history
// answers its own step counts, wherever its editor keeps them.
import { useSyncExternalStore } from 'react';
import { hasKernel } from '../../kernel/api';
import { UNREACHABLE_EVENT } from '../../kernel/bridge';
import { activeHistory, useStore, watchHistories } from '../../model/store';
import { selectMode, selectRebuilding } from '../../model/store/selectors';
import { TabStrip } from '../docs/TabStrip';
import { ActionButton } from '../../widgets/ActionButton';
import { Icon } from '../../widgets/Icon';
import { kernelPill } from './kernelPill';

/** The service can turn the page away later (a refused token): the window hears of it once. */
function followReach(changed: () => void): () => void {
  window.addEventListener(UNREACHABLE_EVENT, changed);
  return () => window.removeEventListener(UNREACHABLE_EVENT, changed);
}

/** The design store and every registered history: the active history's counts follow both. */
function followHistories(changed: () => void): () => void {
  const stopStore = useStore.subscribe(changed);
  const stopHistories = watchHistories(changed);
  return () => {
    stopStore();
    stopHistories();
  };
}

const undoSteps = () => activeHistory(useStore.getState()).past;
const redoSteps = () => activeHistory(useStore.getState()).future;

export function TopBar({ onHelp }: { onHelp: () => void }) {
  const undoCount = useSyncExternalStore(followHistories, undoSteps);
  const redoCount = useSyncExternalStore(followHistories, redoSteps);
  const rebuilding = useStore(selectRebuilding);
  const mode = useStore(selectMode);
  const kernelThere = useSyncExternalStore(followReach, hasKernel, () => false);
  const pill = kernelPill(kernelThere, { rebuilding, mode });
  return (
    <header className="topbar">
      <div className="brand" data-drag-region="">
        <img src="/vimrek-logo.png" alt="Vimrek" />
        <span className="brand-name">Plovex</span>
      </div>
      <div className="file-buttons">
        <ActionButton id="file.new" name="New" icon="new" />
        <ActionButton id="file.open" name="Open" icon="open" />
        <ActionButton id="file.save" name="Save" icon="save" />
        <span className="bar-sep" />
        <ActionButton id="edit.undo" name="Undo" icon="undo" disabled={undoCount === 0} />
        <ActionButton id="edit.redo" name="Redo" icon="redo" disabled={redoCount === 0} />
      </div>
      <div className="tabs-region" data-drag-region="">
        <TabStrip />
      </div>
      <div className="pill kernel-pill" data-dot={pill.dot}>
        <span className={`dot ${pill.dot}`} />
        {pill.text}
      </div>
      <button type="button" className="icon-btn square" title="Help & shortcuts" aria-label="Help" onClick={onHelp}>
        <Icon name="help" />
      </button>
    </header>
  );
}
