// The ribbon: the File button and its menu, the workspace switch and the tabs in the top row, the
// selected tab's panels under it: the workbench's own, or the body of a tab an environment brings.
// It owns no document state: its buttons run registry actions.
import { createElement, useEffect, useRef, useState, type FC } from 'react';
import { useAsm } from '../assembly/store';
import { environments } from '../model/input';
import { useStore } from '../model/store';
import { FileMenu } from './frame/FileMenu';
import { Panel } from '../widgets/Panel';
import { TAB_BODIES } from './ribbon/tabBodies';
import { followTab, visibleTabs, type TabId, type TabInputs } from './ribbon/tabs';
import { WorkspaceSwitch } from './ribbon/WorkspaceSwitch';

/** The tab rules' inputs. */
function useTabInputs(): TabInputs {
  const env = useStore((s) => s.env);
  const sketching = useStore((s) => s.mode === 'sketch');
  const asmTop = useAsm((s) => s.doc !== null && s.editing === null);
  const inPlace = useAsm((s) => s.doc !== null && s.editing !== null);
  return { env, sketching, asmTop, inPlace };
}

/** The body of a tab an environment brings (drawn as a component), or none. */
function environmentTab(id: string): FC | null {
  for (const env of environments()) {
    const tab = env.tabs?.find((t) => t.id === id);
    if (tab) return tab.body as FC;
  }
  return null;
}

export function Ribbon() {
  const inputs = useTabInputs();
  const [selected, setSelected] = useState<TabId>(() => followTab('model', null, inputs));
  const before = useRef(inputs);
  const { env, sketching, asmTop, inPlace } = inputs;

  useEffect(() => {
    const now = { env, sketching, asmTop, inPlace };
    const prev = before.current;
    before.current = now;
    // the updater runs later, so it is given the inputs before this change, not the ref
    setSelected((sel) => followTab(sel, prev, now));
  }, [env, sketching, asmTop, inPlace]);

  const tabs = visibleTabs(inputs);
  const panels = TAB_BODIES[selected]?.();
  const Body = panels ? null : environmentTab(selected);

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
        {panels?.map((p) => (
          <Panel key={p.title} title={p.title} cols={p.cols} />
        ))}
        {/* the environment's own component, looked up by the tab, not made here */}
        {Body && createElement(Body, { key: selected })}
      </div>
    </div>
  );
}
