// The document tab strip of the top bar: one tab per open document with its name and an unsaved
// dot, a close button on each, and "+" for a new design. The active tab shows the design store's
// name and unsaved mark as they change; the others show what their tab keeps.
import { runAction } from '../../model/actions';
import { useStore } from '../../model/store';
import { selectDirty, selectDocName } from '../../model/store/selectors';
import { Icon } from '../../widgets/Icon';
import { titleWithKey } from '../../widgets/ActionButton';
import { closeTab, switchTab, useDocs, type DocTab } from '../../documents/tabs/store';
import './docs.css';

function Tab({ tab, active }: { tab: DocTab; active: boolean }) {
  const docName = useStore(selectDocName);
  const docDirty = useStore(selectDirty);
  const name = active ? docName : tab.name;
  const dirty = active ? docDirty : tab.dirty;
  return (
    <div
      className={active ? 'doc-tab active' : 'doc-tab'}
      role="tab"
      aria-selected={active}
      title={name}
      data-tab={tab.id}
      onClick={() => switchTab(tab.id)}
    >
      <Icon name="cube" size={13} />
      <span className="doc-tab-name">{name}</span>
      {dirty && (
        <span className="doc-tab-dot" aria-label="unsaved">
          ●
        </span>
      )}
      <button
        type="button"
        className="doc-tab-close"
        title="Close"
        aria-label={`Close ${name}`}
        onClick={(e) => {
          // closing a tab does not switch to it first
          e.stopPropagation();
          void closeTab(tab.id);
        }}
      >
        <Icon name="x" size={11} />
      </button>
    </div>
  );
}

export function TabStrip() {
  const tabs = useDocs((s) => s.tabs);
  const active = useDocs((s) => s.active);
  return (
    <div className="doc-tabs" role="tablist">
      {tabs.map((t) => (
        <Tab key={t.id} tab={t} active={t.id === active} />
      ))}
      <button
        type="button"
        className="doc-tab-new"
        title={titleWithKey('file.new', 'New design')}
        aria-label="New design"
        onClick={() => runAction('file.new', { via: 'click' })}
      >
        <Icon name="plus" size={15} />
      </button>
      <div className="doc-tabs-spacer" data-drag-region="" />
    </div>
  );
}
