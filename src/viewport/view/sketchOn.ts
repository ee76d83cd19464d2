// The plane a sketch starts on from a hit of the marking menu: a plane as it is (a work plane
// followed), a planar face by its point and normal (the sketch attached to it).
import { planeFromFace } from '../../model/planes';
import type { Attach, PlaneDef, V3 } from '../../model/types';
import type { Hit } from '../pick/types';

export function sketchPlaneOfHit(hit: Hit): { plane: PlaneDef; on: { onPlane?: string; attach?: Attach } } | null {
  if (hit.kind === 'plane' && hit.plane)
    return { plane: structuredClone(hit.plane), on: hit.work ? { onPlane: hit.work } : {} };
  if (hit.kind === 'face' && hit.normal) {
    const attach: Attach = { point: [...hit.point] as V3, normal: [...hit.normal] as V3 };
    return { plane: planeFromFace(hit.point, hit.normal), on: { attach } };
  }
  return null;
}
