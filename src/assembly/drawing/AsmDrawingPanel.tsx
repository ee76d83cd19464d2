// The assembly's cards in the drawing's side panel: the selected parts list or balloon, and the
// assembly itself, whose joints can be driven and linked parts updated from here, with the
// assembly's own undo and redo.
import type { ReactNode } from 'react';
import { drawingActions } from '../../drawing/actions';
import { useDrawing } from '../../drawing/store';
import { bom } from '../components';
import { redoAsm, undoAsm } from '../history';
import { checkSources, updateFromFile } from '../links';
import { useAsm } from '../state';
import { DOFS, JOINT_LABEL } from '../types';
import { JointValues } from './JointValues';

const PARTS_LIST = 'partsList';

function SelectionCard(): ReactNode {
  const selected = useDrawing((d) => d.selected);
  const sheet = useDrawing((d) => d.sheets[d.active]);
  const doc = useAsm((s) => s.doc);
  if (!selected || !sheet || !doc) return null;
  const rows = bom();
  let title: string;
  let sub: string;
  let tip: string;
  if (selected === PARTS_LIST && sheet.partsList) {
    title = 'Parts List';
    sub = `${rows.length} items`;
    tip = 'Drag the table to move it. It lists every part of the assembly.';
  } else {
    const b = sheet.balloons?.find((x) => x.id === selected);
    if (!b) return null;
    const occ = doc.occurrences.find((o) => o.id === b.occ);
    const item = rows.findIndex((r) => r.id === occ?.comp) + 1;
    title = `Balloon ${item || '?'}`;
    sub = occ?.name ?? '';
    tip = 'Drag the balloon to move it - its leader stays on the part, also when the part moves.';
  }
  return (
    <section className="drawing-card" data-testid="asm-drawing-selection">
      <div className="drawing-card-head">
        {title} <span>{sub}</span>
      </div>
      <p className="drawing-tip">{tip}</p>
      <button className="drawing-danger" onClick={() => drawingActions.deleteSelected()}>
        Delete
      </button>
    </section>
  );
}

function AssemblyCard(): ReactNode {
  const doc = useAsm((s) => s.doc);
  const outdated = useAsm((s) => s.outdated.length);
  const canUndo = useAsm((s) => s.past.length > 0);
  const canRedo = useAsm((s) => s.future.length > 0);
  const busy = useDrawing((d) => d.busy);
  if (!doc) return null;
  const joints = doc.joints.filter((j) => !j.suppressed && DOFS[j.type].length > 0);
  return (
    <section className="drawing-card" data-testid="asm-drawing-card">
      <div className="drawing-card-head">
        Assembly <span>{busy ? 'updating views…' : 'views follow it'}</span>
      </div>
      {outdated > 0 && (
        <button onClick={() => void updateFromFile()}>
          {outdated === 1 ? 'Update 1 changed part' : `Update ${outdated} changed parts`}
        </button>
      )}
      {joints.map((j) => (
        <div key={j.id} className="asm-drawing-joint" data-testid={`asm-drawing-joint-${j.id}`}>
          <div className="drawing-sub">{`${j.name} · ${JOINT_LABEL[j.type]}`}</div>
          <JointValues joint={j} />
        </div>
      ))}
      <div className="asm-drawing-buttons">
        <button title="Undo the last assembly change" disabled={!canUndo} onClick={undoAsm}>
          ↶ Assembly
        </button>
        <button title="Redo the assembly change" disabled={!canRedo} onClick={redoAsm}>
          Assembly ↷
        </button>
        <button
          title="Look for changed linked parts"
          aria-label="Look for changed linked parts"
          onClick={() => void checkSources()}
        >
          ⟳
        </button>
      </div>
    </section>
  );
}

/** The cards, for an assembly drawing at the assembly's top level only. */
export function AsmDrawingPanel(): ReactNode {
  const top = useAsm((s) => s.doc !== null && s.editing === null);
  if (!top) return null;
  return (
    <>
      <SelectionCard />
      <AssemblyCard />
    </>
  );
}
