// The assembly store `useAsm`: the open assembly document of the active tab, its own undo history,
// the selection, the running assembly command, the components' rebuild results, the joints'
// problems and the linked parts that changed on disk. A part document leaves `doc` null and the
// store idle. The operations on it live beside it (history, refresh, files, components, tabs).
import { create } from 'zustand';
import type { AsmDoc, AsmSel, CompResult, Joint, JointType } from './types';

/**
 * The running assembly command: its kind ("joint", "move", "drive", "bom", "interference") and
 * what that kind carries. The joint command holds the draft joint (taking part in the solve once
 * its picks are complete), its step and picks; the joint, move and drive commands hold the
 * document as it was when they started, which Cancel brings back.
 */
export interface AsmTool {
  kind: string;
  /** joint: the draft's joint type */
  type?: JointType;
  /** joint: made where the components already are */
  asBuilt?: boolean;
  /** joint: 0 and 1 pick the components' snap points (or the components), then the position */
  step?: number;
  draft?: Joint | null;
  /** joint: the draft's picks are complete, so it takes part in the solve */
  ready?: boolean;
  /** joint: the picked component 1 (it moves) and component 2 occurrences */
  occA?: string;
  occB?: string;
  /** joint: the id of the joint being edited, out of the document while its draft stands for it */
  editId?: string;
  /** move: the occurrences being moved */
  occs?: string[];
  /** drive: the joint shown */
  joint?: string | null;
  before?: AsmDoc;
  busy?: boolean;
  /** the interference panel's findings: occurrence ids and the common volume in mm³ */
  hits?: { a: string; b: string; volume: number }[] | null;
}

export interface AsmState {
  doc: AsmDoc | null;
  editing: string | null;
  sel: AsmSel[];
  hover: AsmSel | null;
  past: AsmDoc[];
  future: AsmDoc[];
  tool: AsmTool | null;
  results: Record<string, CompResult>;
  status: Record<string, string>;
  outdated: string[];
  animating: boolean;
}

export const emptyAsm = (): AsmState => ({
  doc: null,
  editing: null,
  sel: [],
  hover: null,
  past: [],
  future: [],
  tool: null,
  results: {},
  status: {},
  outdated: [],
  animating: false,
});

export const useAsm = create<AsmState>()(() => emptyAsm());

/** The bill of materials opens as the running tool. */
export function showBom(): void {
  useAsm.setState({ tool: { kind: 'bom' } });
}

/** The occurrence under the pointer, or none. */
export function hoverAsm(occ: string | null): void {
  useAsm.setState({ hover: occ ? { kind: 'occ', id: occ } : null });
}

/** The undo stack keeps this many states before the current one. */
export const ASM_HISTORY_LIMIT = 81;
