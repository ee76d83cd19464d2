// What the pointer handlers and the overlay painter share about the view: the hovered snap, the hot
// manipulator handle, where the assembly's manipulator stands (null while it is not shown), the
// running command as far as the view reads it, and the occurrence under a client point.
import { useStore } from '../../model/store';
import { toLocal } from '../mat4';
import { bodyMap } from '../refresh';
import { useAsm } from '../state';
import type { Joint, V3 } from '../types';
import type { Snap } from './snapAt';
import type { AsmView, GizmoHandle } from './view';

export const viewState: {
  snap: Snap | null;
  hot: GizmoHandle | null;
  /** the assembly's manipulator's centre while it shows one */
  gizmo: V3 | null;
} = { snap: null, hot: null, gizmo: null };

/** The running command's fields the view reads. */
export interface ToolView {
  kind: string;
  step?: number;
  asBuilt?: boolean;
  occA?: string;
  occB?: string;
  draft?: Joint | null;
  occs?: string[];
  joint?: string | null;
}

export function toolView(): ToolView | null {
  return (useAsm.getState().tool as ToolView | null) ?? null;
}

/** The joint command's picking steps: a snap point is sought under the cursor. */
export function picksSnap(tool: ToolView | null): boolean {
  if (tool?.kind !== 'joint') return false;
  const step = tool.step ?? 0;
  return tool.asBuilt ? step === 2 : step <= 1;
}

/** The as-built command's steps that click components. */
export function picksOcc(tool: ToolView | null): boolean {
  return tool?.kind === 'joint' && !!tool.asBuilt && (tool.step ?? 0) < 2;
}

/** The assembly's top level is shown in the 3D view (not the render studio, not a drawing). */
export function atTop(): boolean {
  const s = useAsm.getState();
  const env = useStore.getState().env;
  return s.doc !== null && s.editing === null && env !== 'render' && env !== 'drawing';
}

export interface OccHit {
  occ: string;
  /** the body's index in its component */
  body: number;
  /** the hit in the assembly and in the occurrence's own coordinates */
  point: V3;
  local: V3;
}

/** The occurrence under a client point: faces, and edges where asked. */
export function occAt(view: AsmView, x: number, y: number, edges = false): OccHit | null {
  const hit = view.pick(x, y, edges ? { faces: true, edges: true } : { faces: true });
  if (!hit || (hit.kind !== 'face' && hit.kind !== 'edge') || hit.body === undefined) return null;
  const at = bodyMap()[hit.body];
  const occ = at && useAsm.getState().doc?.occurrences.find((o) => o.id === at.occ);
  if (!occ) return null;
  return { occ: occ.id, body: at.body, point: [...hit.point], local: toLocal(occ.T, hit.point) };
}
