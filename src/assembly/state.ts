// The assembly store `useAsm`: the open assembly document of the active tab, its own undo history,
// the selection, the running assembly command, the components' rebuild results, the joints'
// problems and the linked parts that changed on disk. A part document leaves `doc` null and the
// store idle. Only the named actions below change it; the operations that decide what changes live
// beside it (history, refresh, files, components, tabs, the commands).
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

/** A fresh store, keeping the fields given (an assembly opened, made or brought back by its tab). */
export function resetAsm(kept: Partial<AsmState> = {}): void {
  useAsm.setState({ ...emptyAsm(), ...kept });
}

/** The document replaced without an undo step (a live change, a solve's joints followed). */
export function setDoc(doc: AsmDoc): void {
  useAsm.setState({ doc });
}

/**
 * The document and its undo stacks after a step was recorded or taken; `tool` replaces the running
 * command (its start moved along), and an undo or redo clears the selection with `sel`.
 */
export function setHistory(
  doc: AsmDoc,
  past: AsmDoc[],
  future: AsmDoc[],
  also: { tool?: AsmTool; sel?: AsmSel[] } = {},
): void {
  useAsm.setState({ doc, past, future, ...also });
}

/** A joint's solve: the document, the joints' problems and the draft the solve moved (if it did). */
export function setSolved(doc: AsmDoc, status: Record<string, string>, tool?: AsmTool): void {
  useAsm.setState(tool ? { doc, status, tool } : { doc, status });
}

/** A component's rebuild result (the key it was made from, the result, its failure). */
export function setResult(compId: string, entry: CompResult): void {
  useAsm.setState({ results: { ...useAsm.getState().results, [compId]: entry } });
}

/**
 * The running command (null: none). In the same step, `also` changes what the command start or
 * end brings with it: the selection, the document shown (a joint taken out to be edited, the
 * document a cancelled command started from) and the joints' problems (without a dropped draft's).
 */
export function setTool(
  tool: AsmTool | null,
  also: { sel?: AsmSel[]; doc?: AsmDoc; status?: Record<string, string> } = {},
): void {
  const { sel, doc, status } = also;
  useAsm.setState({ tool, ...(sel ? { sel } : {}), ...(doc ? { doc } : {}), ...(status ? { status } : {}) });
}

export function setSelection(sel: AsmSel[]): void {
  useAsm.setState({ sel });
}

/** The bill of materials opens as the running tool. */
export function showBom(): void {
  useAsm.setState({ tool: { kind: 'bom' } });
}

/** The occurrence under the pointer, or none. */
export function hoverAsm(occ: string | null): void {
  useAsm.setState({ hover: occ ? { kind: 'occ', id: occ } : null });
}

/** Edit in place opens an occurrence's component: nothing stays selected or highlighted. */
export function enterEdit(occId: string): void {
  useAsm.setState({ editing: occId, sel: [], hover: null });
}

/** Edit in place ends, with the component's rebuild result when the edit brought one. */
export function leaveEdit(result?: { compId: string; entry: CompResult }): void {
  if (!result) useAsm.setState({ editing: null });
  else useAsm.setState({ editing: null, results: { ...useAsm.getState().results, [result.compId]: result.entry } });
}

/** The linked components whose file changed on disk. */
export function setOutdated(outdated: string[]): void {
  useAsm.setState({ outdated });
}

export function setAnimating(animating: boolean): void {
  useAsm.setState({ animating });
}

/** The undo stack keeps this many states before the current one. */
export const ASM_HISTORY_LIMIT = 81;
