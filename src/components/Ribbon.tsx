// The ribbon: the File button and its menu, the workspace switch and the tabs in the top row, the
// selected tab's panels under it. It owns no document state: its buttons run registry actions.
import { useEffect, useRef, useState } from 'react';
import { drawingExtras, type ExtraPanel } from '../drawing/extras';
import { useAsm } from '../assembly/store';
import { AssembleTab, ComponentTab } from './ribbon/AssemblyTabs';
import { useMesh } from '../mesh/store';
import { useStore } from '../model/store';
import { FileMenu } from './frame/FileMenu';
import { Panel, type Btn } from '../widgets/Panel';
import { TAB_BODIES, type PanelSpec } from './ribbon/tabBodies';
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

/** The mesh tab works on the selected mesh: only importing and leaving need none. */
const NEED_NO_MESH: ReadonlySet<string> = new Set(['mesh.import', 'mesh.finish']);

function withoutMesh(panels: PanelSpec[]): PanelSpec[] {
  const off = (b: Btn): Btn => (b.action && NEED_NO_MESH.has(b.action) ? b : { ...b, disabled: true });
  return panels.map((p) => ({ ...p, cols: p.cols.map((c) => (Array.isArray(c) ? c.map(off) : off(c))) }));
}

const noPanels = (): readonly ExtraPanel[] => [];

/** The panels another workspace adds to the drawing tab (the assembly's, on an assembly drawing). */
function DrawingExtraPanels() {
  const usePanels = drawingExtras.useTabPanels ?? noPanels;
  return usePanels().map((p) => <Panel key={p.title} title={p.title} cols={p.cols} />);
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
  const meshSelected = useMesh((m) => m.selected !== null);
  const panels = TAB_BODIES[selected];
  const body = selected === 'mesh' && panels && !meshSelected ? withoutMesh(panels) : panels;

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
        {selected === 'assemble' && <AssembleTab />}
        {selected === 'component' && <ComponentTab />}
        {body?.map((p) => (
          <Panel key={p.title} title={p.title} cols={p.cols} />
        ))}
        {selected === 'drawing' && <DrawingExtraPanels />}
      </div>
    </div>
  );
}
