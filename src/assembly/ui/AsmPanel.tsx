// The right-hand panel of an open assembly: the running command's dialog (joint, move, drive), the
// bill of materials or the interference results; with no command, the properties of the one
// selected item, or else the assembly's summary with tips.
import type { ReactNode } from 'react';
import { useAsm, type AsmState } from '../store';
import { BomPanel, InterferencePanel } from './BomPanel';
import './asm.css';
import { DriveDialog } from './dialogs/DriveDialog';
import { JointDialog } from './dialogs/JointDialog';
import { MoveDialog } from './dialogs/MoveDialog';
import { JointProps } from './JointProps';
import { OccProps } from './OccProps';
import { Stat } from './Stat';

const COMMAND_PANEL: Readonly<Record<string, () => ReactNode>> = {
  joint: () => <JointDialog />,
  move: () => <MoveDialog />,
  drive: () => <DriveDialog />,
  bom: () => <BomPanel />,
  interference: () => <InterferencePanel />,
};

function Summary({ s }: { s: Pick<AsmState, 'doc' | 'sel'> }) {
  return (
    <section className="pp-card asm-summary" aria-label="Assembly">
      <header className="pp-head">
        <h3>Assembly</h3>
        {s.sel.length > 1 && <span className="pp-aside">{`${s.sel.length} selected`}</span>}
      </header>
      <div className="pp-stats">
        <Stat label="Components" value={String(s.doc?.occurrences.length ?? 0)} />
        <Stat label="Joints" value={String(s.doc?.joints.length ?? 0)} />
      </div>
      <h4 className="asm-tips-title">Tips</h4>
      <ul className="asm-tips">
        <li>
          <b>Insert</b> a saved part, or <b>New Component</b> to model one here (it opens for editing).
        </li>
        <li>
          <b>Joint</b> (J): click a snap point on the part that moves, then where it goes. Pick the motion.
        </li>
        <li>Drag a jointed part to move it as its joint allows. Double-click a part to edit it in place.</li>
      </ul>
    </section>
  );
}

export function AsmPanel() {
  const doc = useAsm((s) => s.doc);
  const sel = useAsm((s) => s.sel);
  const kind = useAsm((s) => s.tool?.kind);
  if (!doc) return null;
  const command = kind ? COMMAND_PANEL[kind] : undefined;
  if (command) return <>{command()}</>;
  if (sel.length === 1) {
    const one = sel[0];
    if (one.kind === 'occ') {
      const occ = doc.occurrences.find((o) => o.id === one.id);
      const comp = occ && doc.components.find((c) => c.id === occ.comp);
      if (occ && comp) return <OccProps occ={occ} comp={comp} />;
    } else {
      const joint = doc.joints.find((j) => j.id === one.id);
      if (joint) return <JointProps joint={joint} />;
    }
  }
  return <Summary s={{ doc, sel }} />;
}
