// The assembly's requests to the modelling service: every visible component's kernel document
// once and every visible occurrence as a placed instance, for the STEP export of the assembly and
// the interference check (and the assembly drawing's projection). The service rebuilds each part
// once and places its bodies by the instances' matrices.
import { hasKernel, kernelDoc } from '../kernel/api';
import { invoke } from '../kernel/bridge';
import { save } from '../kernel/dialogs';
import { useStore } from '../model/store';
import { appearance, bodyLook } from '../appearance/appearances';
import { componentMeshes } from './partMeshes';
import { featuresOf } from './refresh';
import { setSelection, setTool, useAsm } from './state';
import type { ExportFormat } from '../model/types';
import type { M4 } from './types';
import { ASM_TEXT } from './commands/messages';

export interface AsmPartReq {
  doc: string;
  name: string;
  names: string[];
  colors: ([number, number, number] | null)[];
}

export interface AsmInstReq {
  part: number;
  name: string;
  m: number[];
}

export interface AsmRequest {
  parts: AsmPartReq[];
  insts: AsmInstReq[];
  /** the occurrence of each instance, to read the service's instance numbers back */
  occs: string[];
}

/** A 4×4 column-major placement as the service takes it: three rows of rotation and translation. */
export function rowsOf(T: M4): number[] {
  return [T[0], T[4], T[8], T[12], T[1], T[5], T[9], T[13], T[2], T[6], T[10], T[14]];
}

/** The request for the open assembly: visible occurrences and the components they place. */
export function assemblyRequest(): AsmRequest | null {
  const { doc, results } = useAsm.getState();
  if (!doc) return null;
  const visible = doc.occurrences.filter((o) => !o.hidden);
  const used = new Set(visible.map((o) => o.comp));
  const comps = doc.components.filter((c) => used.has(c.id));
  const index = new Map(comps.map((c, i) => [c.id, i]));
  const parts = comps.map((c): AsmPartReq => {
    const bodies = results[c.id]?.res?.bodies ?? [];
    return {
      doc: kernelDoc(featuresOf(c), componentMeshes(c)),
      name: c.name,
      names: bodies.map((_, i) => `Body${i + 1}`),
      colors: bodies.map((_, i) => {
        const look = bodyLook(c.part.appearances ?? {}, bodies, i);
        if (look === undefined) return null;
        const rgb = appearance(look).color;
        return [((rgb >> 16) & 255) / 255, ((rgb >> 8) & 255) / 255, (rgb & 255) / 255];
      }),
    };
  });
  const placed = visible.filter((o) => index.has(o.comp));
  return {
    parts,
    insts: placed.map((o) => ({ part: index.get(o.comp)!, name: o.name, m: rowsOf(o.T) })),
    occs: placed.map((o) => o.id),
  };
}

/** This page's own name in the service's lanes. */
const client = Math.random().toString(36).slice(2);

/**
 * Sends one assembly request; resolves with the service's answer, rejects with its error text. An
 * interference check goes on this page's lane, where a newer check replaces (cancels) the one
 * still running; projections of different views and exports may run side by side and take none.
 */
export async function call(kind: 'project' | 'export' | 'interference', body: unknown): Promise<unknown> {
  const args: { kind: string; body: string; lane?: string } = { kind, body: JSON.stringify(body) };
  if (kind === 'interference') args.lane = `interference:${client}`;
  return invoke('assembly_request', args);
}

const errorText = (e: unknown) => (e instanceof Error ? e.message : String(e));
const fileName = (path: string) => path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);

/** The open assembly exported in a format: STEP exports it as a STEP assembly; the others are of one part. */
export async function exportAssembly(format: ExportFormat): Promise<void> {
  if (format === 'step') return exportAssemblyStep();
  useStore.getState().toast(`${format.toUpperCase()} export works on parts: export STEP for the assembly`, 'error');
}

/** Export STEP of an assembly: each part once, placed by its occurrences. */
export async function exportAssemblyStep(): Promise<void> {
  const toast = useStore.getState().toast;
  if (!hasKernel()) {
    toast('Export needs the desktop app', 'error');
    return;
  }
  const req = assemblyRequest();
  if (!req || !req.insts.length) {
    toast('Nothing to export', 'error');
    return;
  }
  const name = useStore.getState().docName;
  let path: string | null;
  try {
    path = await save({
      defaultPath: `${name}.step`,
      filters: [{ name: 'STEP assembly', extensions: ['step', 'stp'] }],
    });
  } catch (e) {
    toast(`Export failed: ${errorText(e)}`, 'error');
    return;
  }
  if (!path) return;
  try {
    await call('export', { parts: req.parts, insts: req.insts, name, path });
  } catch (e) {
    toast(`Export failed: ${errorText(e)}`, 'error');
    return;
  }
  toast(`Exported ${fileName(path)} (${req.parts.length} parts, ${req.insts.length} components)`);
}

export interface Interference {
  a: string;
  b: string;
  volume: number;
}

/**
 * The interference check: the common volume of every pair of visible occurrences. The hits are
 * handed to the interference panel while it is still the running command; the occurrences of
 * every hit become the selection.
 */
export async function checkInterference(): Promise<Interference[] | null> {
  const toast = useStore.getState().toast;
  const req = assemblyRequest();
  if (!req || req.insts.length < 2) {
    toast(ASM_TEXT.interferenceNeedsTwo, 'error');
    return null;
  }
  if (!hasKernel()) {
    toast('Interference needs the desktop app', 'error');
    return null;
  }
  const tool = { kind: 'interference', busy: true };
  setTool(tool);
  let answer: unknown;
  try {
    answer = await call('interference', { parts: req.parts, insts: req.insts });
  } catch (e) {
    toast(`Interference check failed: ${errorText(e)}`, 'error');
    if (useAsm.getState().tool === tool) setTool(null);
    return null;
  }
  const hits = (Array.isArray(answer) ? answer : []).map((h: { a: number; b: number; volume: number }) => ({
    a: req.occs[h.a],
    b: req.occs[h.b],
    volume: h.volume,
  }));
  if (useAsm.getState().tool === tool) {
    setTool({ kind: 'interference', busy: false, hits });
    if (hits.length) {
      setSelection(
        hits.flatMap((h) => [
          { kind: 'occ' as const, id: h.a },
          { kind: 'occ' as const, id: h.b },
        ]),
      );
    }
  }
  return hits;
}
