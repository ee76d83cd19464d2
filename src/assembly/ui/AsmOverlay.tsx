// What the assembly lays over the 3D view: the bar shown while a component is edited in place,
// and at the top level the hover tip beside the cursor, the joint command's hint line by step and
// the view's context menu.
import { exitEdit, useAsm, type AsmState } from '../store';
import { setAsmMenu, useAsmUi } from '../viewport';
import { AsmMenu } from './AsmMenu';
import { viewMenu } from './menus';
import './asm.css';

const AS_BUILT_HINTS = ['Click component 1', 'Click component 2', 'Click the joint position'];
const AS_BUILT_LAST = 'Adjust the motion, then OK (Enter)';
const JOINT_HINTS = ['Joint: click the snap point on the part that moves', 'Now click where it goes on the other part'];
const JOINT_LAST = 'Choose the motion · Flip / Offset / Angle · OK (Enter)';

/** The hint line of a running joint command, by its step; null for any other command. */
export function jointHint(tool: AsmState['tool']): string | null {
  if (tool?.kind !== 'joint') return null;
  const [hints, last] = tool.asBuilt ? [AS_BUILT_HINTS, AS_BUILT_LAST] : [JOINT_HINTS, JOINT_LAST];
  return hints[tool.step ?? 0] ?? last;
}

function EditBar({ name }: { name: string }) {
  return (
    <div className="asm-edit-bar" role="status">
      <span>
        Editing <b>{name}</b> in place
      </span>
      <button type="button" className="accent" onClick={exitEdit}>
        Return to Assembly
      </button>
    </div>
  );
}

export function AsmOverlay() {
  const open = useAsm((s) => s.doc !== null);
  const edited = useAsm((s) => (s.editing ? (s.doc?.occurrences.find((o) => o.id === s.editing)?.name ?? '') : null));
  const hint = useAsm((s) => jointHint(s.tool));
  const doc = useAsm((s) => s.doc);
  const outdated = useAsm((s) => s.outdated);
  const tip = useAsmUi((u) => u.tip);
  const menu = useAsmUi((u) => u.menu);
  if (!open) return null;
  if (edited !== null) return <EditBar name={edited} />;
  return (
    <>
      {hint && <div className="asm-hint">{hint}</div>}
      {tip && (
        <div className="asm-tip" style={{ left: tip.x + 16, top: tip.y + 12 }}>
          {tip.text}
        </div>
      )}
      {menu && (
        <AsmMenu
          x={menu.x}
          y={menu.y}
          entries={viewMenu({ doc, outdated }, menu.occ)}
          onClose={() => setAsmMenu(null)}
        />
      )}
    </>
  );
}
