// The references of the running command's draft that the 3D view highlights: fillet and chamfer
// edges, a flange's edge, and the faces of shell, draft, thicken and delete-face, each found
// again on the meshes the command picks on.
import type { Command } from '../../model/session';
import type { SubRef } from '../../model/types';
import { nearestEdge, nearestFace, type BodySource } from '../rules';
import type { HighlightItem } from './sceneInputs';

const EDGE_LISTS = new Set(['fillet', 'chamfer']);
const FACE_LISTS = new Set(['shell', 'draft', 'thicken', 'deleteFace']);

export function draftHighlights(cmd: Command | null, bodies: BodySource): HighlightItem[] {
  const draft = cmd?.draft as unknown as { type: string; edges?: SubRef[]; faces?: SubRef[]; edge?: SubRef | null };
  if (!draft) return [];
  const edges: SubRef[] = EDGE_LISTS.has(draft.type)
    ? (draft.edges ?? [])
    : draft.type === 'smFlange' && draft.edge
      ? [draft.edge]
      : [];
  const faces: SubRef[] = FACE_LISTS.has(draft.type) ? (draft.faces ?? []) : [];
  const out: HighlightItem[] = [];
  for (const ref of edges) {
    const index = nearestEdge(bodies, ref);
    if (index >= 0) out.push({ kind: 'edge', body: ref.body, index });
  }
  for (const ref of faces) {
    const index = nearestFace(bodies, ref);
    if (index >= 0) out.push({ kind: 'face', body: ref.body, index });
  }
  return out;
}
