// The ribbon: the File button and its menu, the workspace switch and the tabs in the top row, the
// selected tab's body under it. The tabs, their bodies and which one is selected come from the
// environments; the ribbon owns no document state: its buttons run registry actions.
import { createElement, useEffect, useRef, useState, useSyncExternalStore, type FC } from 'react';
import { environments } from '../model/input';
import { useStore } from '../model/store';
import { FileMenu } from './frame/FileMenu';
import { followFrame } from './frame/slots';
import { followTab, ribbonView, sameView, type RibbonView } from './ribbon/tabs';
import { WorkspaceSwitch } from './ribbon/WorkspaceSwitch';

/** The ribbon's tabs and asks now; the same object while they stay the same. */
function useRibbonView(): RibbonView {
  const last = useRef<RibbonView | null>(null);
  const snapshot = () => {
    const now = ribbonView(environments(), useStore.getState());
    if (!last.current || !sameView(last.current, now)) last.current = now;
    return last.current;
  };
  return useSyncExternalStore(followFrame, snapshot);
}

export function Ribbon() {
  const view = useRibbonView();
  const [selected, setSelected] = useState<string>(() => followTab('', null, view));
  const before = useRef(view);

  useEffect(() => {
    const prev = before.current;
    if (prev === view) return;
    before.current = view;
    // the updater runs later, so it is given the view before this change, not the ref
    setSelected((sel) => followTab(sel, prev, view));
  }, [view]);

  const tabs = view.tabs;
  const Body = tabs.find((t) => t.id === selected)?.body as FC | undefined;

  return (
    <div className="ribbon">
      <div className="rb-row">
        <FileMenu />
        <WorkspaceSwitch />
        <div className="rb-tabs" role="tablist">
          {tabs.map((t) => (
            <button
              key={t.id}
              type="button"
              role="tab"
              aria-selected={t.id === selected}
              className={`rb-tab${t.id === selected ? ' selected' : ''}${t.contextual ? ' contextual' : ''}`}
              onClick={() => setSelected(t.id)}
            >
              {t.label}
            </button>
          ))}
        </div>
      </div>
      <div className="rb-body">
        {/* the body the environment brings with the tab, drawn as a component */}
        {Body && createElement(Body, { key: selected })}
      </div>
    </div>
  );
}
