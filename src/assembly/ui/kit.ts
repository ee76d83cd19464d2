// The frame's pieces that the assembly's screens draw with: its icons, its ribbon panels and the
// opening of a part file in a document tab. The workbench hands them over at start-up (the frame
// imports the assembly, so the assembly cannot import the frame back); until then the screens draw
// plain stand-ins.
import { createElement, type ComponentType } from 'react';

/** A ribbon button as the Assemble and Component tabs describe it. */
export interface KitBtn {
  icon: string;
  label: string;
  /** the shortcut shown in the tooltip */
  key?: string;
  /** the tooltip key */
  img?: string;
  run?: () => void;
  active?: boolean;
  disabled?: boolean;
  /** variants in a drop-down */
  menu?: KitBtn[];
  /** the main button stays as given instead of showing the variant picked last */
  fixed?: boolean;
  /** the registry action the button runs */
  action?: string;
}

/** A column: one large button, or a stack of small ones. */
export type KitCol = KitBtn | KitBtn[];

export interface AsmUiKit {
  Icon: ComponentType<{ name: string; size?: number }>;
  Panel: ComponentType<{ title: string; cols: readonly KitCol[] }>;
  /** opens a part file in a tab of its own, or shows the tab that has it */
  openPart: (path: string) => void;
}

function PlainPanel({ title, cols }: { title: string; cols: readonly KitCol[] }) {
  const buttons = cols
    .flat()
    .map((b) =>
      createElement('button', { key: b.label, type: 'button', disabled: b.disabled, onClick: b.run }, b.label),
    );
  return createElement('div', { className: 'rb-panel', 'aria-label': title }, ...buttons);
}

const PLAIN: AsmUiKit = { Icon: () => null, Panel: PlainPanel, openPart: () => {} };

let kit: AsmUiKit = PLAIN;

/** Hands the frame's pieces over; gives back what restores the stand-ins. */
export function installAsmUiKit(next: AsmUiKit): () => void {
  kit = next;
  return () => {
    if (kit === next) kit = PLAIN;
  };
}

export const asmKit = (): AsmUiKit => kit;
