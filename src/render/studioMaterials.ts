// The materials bodies wear in the studio. They start from the appearance's own material without
// the modelling view's see-through shortcut, so glass refracts; the path tracer's clear-coat lobe
// renders black, so a clear-coated preset becomes a smooth plain surface instead; edges are not
// drawn here, so nothing is pushed back in depth; and only front faces count, as the bodies are
// closed solids.
import { FrontSide, type MeshPhysicalMaterial } from 'three';
import { appearance } from '../appearance/appearances';
import { makeMaterial } from '../appearance/materials';

/** How rough a clear-coated preset may be once its coat is taken off. */
const COATED_ROUGHNESS = 0.18;

/** The studio's material for an appearance id (unknown ids wear the default). */
export function studioMaterial(id: string | undefined): MeshPhysicalMaterial {
  const m = makeMaterial(appearance(id), false);
  if (m.clearcoat > 0) {
    m.clearcoat = 0;
    m.roughness = Math.min(m.roughness, COATED_ROUGHNESS);
    m.specularIntensity = 1;
  }
  m.polygonOffset = false;
  m.side = FrontSide;
  return m;
}
