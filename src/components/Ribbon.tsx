// The ribbon: the File button and its menu, the workspace switch and the tabs in the top row, the
// selected tab's panels under it. It owns no document state: its buttons run registry actions.
import { useEffect, useRef, useState } from 'react';
import { useStore } from '../model/store';
import { FileMenu } from './frame/FileMenu';
import { Panel } from './ribbon/Panel';
import { TAB_BODIES } from './ribbon/tabBodies';
import { followTab, visibleTabs, type TabId, type TabInputs } from './ribbon/tabs';
import { WorkspaceSwitch } from './ribbon/WorkspaceSwitch';

export { Panel, type Btn, type Col } from './ribbon/Panel';

/** The tab rules' inputs; no assembly is open until the assembly environment exists. */
function useTabInputs(): TabInputs {
  const env = useStore((s) => s.env);
  const sketching = useStore((s) => s.mode === 'sketch');
  return { env, sketching, asmTop: false, inPlace: false };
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
  const body = TAB_BODIES[selected];

  return (
    <div className="ribbon-wrap">
      <div className="ribbon">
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
        {body?.map((p) => (
          <Panel key={p.title} title={p.title} cols={p.cols} />
        ))}
      </div>
    </div>
  );
}
