// The three.js material of an appearance preset. The modelling view draws see-through presets as
// a faint clear shell, since its raster cannot refract; the studio's path tracer gets the real
// transmission. Every material is pushed back a little in depth so that edges drawn on its faces
// stay visible.
import { Color, DoubleSide, MeshPhysicalMaterial } from 'three';
import { seeThrough, type Appearance } from './appearances';

/** A physically based material for `a`; `realtime` for the modelling view's raster. */
export function makeMaterial(a: Appearance, realtime: boolean): MeshPhysicalMaterial {
  const clear = seeThrough(a);
  const common = {
    color: new Color(a.color),
    side: DoubleSide,
    polygonOffset: true,
    polygonOffsetFactor: 1,
    polygonOffsetUnits: 1,
  };
  if (realtime && clear) {
    return new MeshPhysicalMaterial({
      ...common,
      metalness: 0,
      roughness: 0.08,
      transparent: true,
      opacity: 0.16,
      depthWrite: false,
      clearcoat: 1,
      clearcoatRoughness: 0.05,
    });
  }
  return new MeshPhysicalMaterial({
    ...common,
    metalness: a.metalness,
    roughness: a.roughness,
    clearcoat: a.clearcoat ?? 0,
    clearcoatRoughness: 0.1,
    transmission: a.transmission ?? 0,
    ior: a.ior ?? 1.5,
    thickness: clear ? 2 : 0,
    transparent: clear,
  });
}
