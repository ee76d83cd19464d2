// The assembly store `useAsm`: the open assembly document of the active tab, its own undo history,
// the selection, the running assembly command, the components' rebuild results, the joints'
// problems and the linked parts that changed on disk. A part document leaves `doc` null and the
// store idle. The operations on it live beside it (history, refresh, files, components, tabs).
import { create } from 'zustand';
import type { AsmDoc, AsmSel, CompResult, Joint } from './types';

/**
 * The running assembly command, as far as the store needs to know it: its kind, and for the joint
 * command the draft joint (taking part in the solve once its picks are complete) and the document
 * as it was before the command started.
 */
export interface AsmTool {
  kind: string;
  draft?: Joint | null;
  /** the draft's picks are complete */
  ready?: boolean;
  before?: AsmDoc;
  busy?: boolean;
  /** the interference panel's findings: occurrence ids and the common volume in mm³ */
  hits?: { a: string; b: string; volume: number }[];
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

/** The undo stack keeps this many states before the current one. */
export const ASM_HISTORY_LIMIT = 81;
