// The page of the assembly dialogs' browser test, served by Vite: an assembly of two parts in the
// store and the right-hand panel's dialog of the running command, mounted in #panel, drawn with the
// workbench's icons.
import { createElement } from 'react';
import { createRoot } from 'react-dom/client';
import '/src/styles/app.css';
import '/src/styles/panel.css';
import * as asm from '/src/assembly/store.ts';
import { DriveDialog } from '/src/assembly/ui/dialogs/DriveDialog.tsx';
import { JointDialog } from '/src/assembly/ui/dialogs/JointDialog.tsx';
import { MoveDialog } from '/src/assembly/ui/dialogs/MoveDialog.tsx';

const T = (x) => [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1];
const DIALOGS = { joint: JointDialog, move: MoveDialog, drive: DriveDialog };

function Panel() {
  const kind = asm.useAsm((s) => s.tool?.kind);
  const dialog = kind && DIALOGS[kind];
  return dialog ? createElement(dialog) : null;
}

export function openPanel() {
  asm.useAsm.setState({
    doc: {
      components: [{ id: 'c1', name: 'Link', part: { features: [] } }],
      occurrences: [
        { id: 'o1', comp: 'c1', name: 'Base:1', T: T(0), grounded: true },
        { id: 'o2', comp: 'c1', name: 'Arm:1', T: T(60) },
      ],
      joints: [],
    },
  });
  const host = document.createElement('div');
  host.id = 'panel';
  host.style.cssText = 'width:300px;margin:10px;background:var(--panel, var(--card))';
  document.body.appendChild(host);
  createRoot(host).render(createElement(Panel));
  return asm;
}
