// Clicks on the part while a command picks edges, faces, face points, a cylindrical face or the
// fixed plane of a face draft. Picked edges and faces are stored as points with directions; a
// stored one counts as the clicked one when it is found again on the clicked body at the clicked
// index.
import { useStore } from '../../model/store';
import { defaultStandard } from '../../model/threads';
import type { SubRef, V3 } from '../../model/types';
import type { Hit } from '../pick/types';
import type { RuleCtx } from './context';
import { nearestEdge, nearestFace } from './lookup';
import { pickOne, type Modifier } from './pickOne';
import { refOf } from './refs';
import type { RuleBody } from './scene';
import { threadFromFace } from './thread';

export const MSG_CYLINDER = 'Pick a cylindrical face (shaft or hole)';
export const MSG_SOLID_STITCH = 'That is a solid - Stitch joins surface bodies';
export const MSG_HOLE_FACE = 'Holes need a planar face';

const faceType = (c: RuleCtx, hit: Hit) =>
  hit.body === undefined || hit.index === undefined ? undefined : c.bodies[hit.body]?.faces[hit.index]?.type;

/** The normal of a planar face hit, or null for any other hit. */
export function planarNormal(c: { bodies: readonly RuleBody[] }, hit: Hit): V3 | null {
  if (hit.kind !== 'face') return null;
  if (hit.normal) return [...hit.normal];
  const face = hit.body === undefined || hit.index === undefined ? undefined : c.bodies[hit.body]?.faces[hit.index];
  return face?.type === 'plane' ? [...face.dir] : null;
}

export function onEdge(c: RuleCtx, hit: Hit, mod: Modifier): void {
  if (hit.kind !== 'edge') return;
  const draft = c.cmd.draft;
  const ref = refOf(c.bodies, hit);
  if (draft.type === 'smFlange') {
    c.update({ edge: ref });
    return;
  }
  if (draft.type !== 'fillet' && draft.type !== 'chamfer') return;
  const scene = c.host.scene;
  const same = (listed: SubRef) => listed.body === hit.body && nearestEdge(scene, listed) === hit.index;
  c.update({ edges: pickOne(draft.edges, ref, mod, same) });
}

export function onFace(c: RuleCtx, hit: Hit, mod: Modifier): void {
  if (hit.kind !== 'face' || hit.body === undefined) return;
  const draft = c.cmd.draft;
  const body = hit.body;
  switch (draft.type) {
    case 'moveBody':
      if (body !== draft.body) c.update({ body, translate: [0, 0, 0] });
      return;
    case 'stitch':
      if (!c.s.result?.bodies[body]?.surface) c.error(MSG_SOLID_STITCH);
      else c.update({ bodies: pickOne(draft.bodies, body, mod) });
      return;
    case 'shell':
    case 'draft':
    case 'thicken':
    case 'deleteFace': {
      const scene = c.host.scene;
      const same = (listed: SubRef) => listed.body === body && nearestFace(scene, listed) === hit.index;
      c.update({ faces: pickOne(draft.faces, refOf(c.bodies, hit), mod, same) });
      return;
    }
  }
}

const differs = (a: V3, b: V3) => a.some((x, i) => Math.abs(x - b[i]) >= 1e-6);

export function onFacePoint(c: RuleCtx, hit: Hit): void {
  const draft = c.cmd.draft;
  if (draft.type !== 'hole' || hit.kind !== 'face') return;
  const normal = planarNormal(c, hit);
  if (!normal) {
    c.error(MSG_HOLE_FACE);
    return;
  }
  const body = hit.body ?? 0;
  const p: V3 = [...hit.point];
  const fresh = draft.sketch !== undefined || body !== draft.body || differs(normal, draft.normal);
  c.update({ sketch: undefined, positions: fresh ? [p] : [...draft.positions, p], body, normal });
}

export function onCylinder(c: RuleCtx, hit: Hit): void {
  const draft = c.cmd.draft;
  if (draft.type !== 'thread' || hit.kind !== 'face' || hit.body === undefined || hit.index === undefined) return;
  const standard = draft.standard ?? defaultStandard(c.s.units);
  const fields = faceType(c, hit) === 'cylinder' ? threadFromFace(c.host.scene, hit.body, hit.index, standard) : null;
  if (!fields) {
    c.error(MSG_CYLINDER);
    return;
  }
  c.update({ body: hit.body, ...fields });
}

export function onFixedPlane(c: RuleCtx, hit: Hit): void {
  if (c.cmd.draft.type !== 'draft') return;
  const normal = hit.kind === 'plane' ? hit.plane?.normal : planarNormal(c, hit);
  const origin = hit.kind === 'plane' ? hit.plane?.origin : hit.point;
  if (!normal || !origin) return;
  c.update({ fixedOrigin: [...origin], fixedNormal: [...normal], pull: [...normal] });
  useStore.getState().setPick('face');
}
