// The top bar: the maker's mark and the product name, the file buttons, undo and redo on the
// active history, the document tabs, the kernel status and the help button. The drawing keeps its
// steps in its own store; they fill the drawing's row of the active-history table.
import { useSyncExternalStore } from 'react';
import { hasKernel } from '../../kernel/api';
import { UNREACHABLE_EVENT } from '../../kernel/bridge';
import { useAsm } from '../../assembly/store';
import { useDrawing } from '../../drawing/store';
import { useForm } from '../../form/store';
import { activeHistory, type EditorHistories } from '../../model/actions';
import { useStore, type StoreState } from '../../model/store';
import { selectMode, selectRebuilding } from '../../model/store/selectors';
import { TabStrip } from '../docs/TabStrip';
import { ActionButton } from './ActionButton';
import { Icon } from './Icon';
import { kernelPill } from './kernelPill';

/** The service can turn the page away later (a refused token): the window hears of it once. */
function followReach(changed: () => void): () => void {
  window.addEventListener(UNREACHABLE_EVENT, changed);
  return () => window.removeEventListener(UNREACHABLE_EVENT, changed);
}

/** The histories kept outside the design store: the drawing's and the open form's step counts. */
function useEditorHistories(): EditorHistories {
  const past = useDrawing((d) => d.undoN);
  const future = useDrawing((d) => d.redoN);
  const formPast = useForm((f) => f.hist.length);
  const formFuture = useForm((f) => f.fut.length);
  const asmPast = useAsm((s) => (s.doc && !s.editing ? s.past.length : -1));
  const asmFuture = useAsm((s) => s.future.length);
  const histories: EditorHistories = { drawing: { past, future }, form: { past: formPast, future: formFuture } };
  // the assembly's history is the one shown while its top level is
  return asmPast < 0 ? histories : { ...histories, assembly: { past: asmPast, future: asmFuture } };
}

export function TopBar({ onHelp }: { onHelp: () => void }) {
  const editors = useEditorHistories();
  const undoSteps = useStore((s: StoreState) => activeHistory(s, editors).past);
  const redoSteps = useStore((s: StoreState) => activeHistory(s, editors).future);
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
        <ActionButton id="edit.undo" name="Undo" icon="undo" disabled={undoSteps === 0} />
        <ActionButton id="edit.redo" name="Redo" icon="redo" disabled={redoSteps === 0} />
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
