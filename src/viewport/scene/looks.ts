// The materials the bodies wear: one per appearance, made for the modelling view's raster, with
// the ghost (see-through while profiles are picked) and section (clipped) variants made on demand.
import * as THREE from 'three';
import { appearance } from '../../appearance/appearances';
import { makeMaterial } from '../../appearance/materials';

export type LookVariant = 'plain' | 'ghost' | 'section';

/** How much of the environment's reflections a body shows. */
const ENV_INTENSITY = 0.55;

export class BodyLooks {
  private readonly cache = new Map<string, THREE.MeshPhysicalMaterial>();

  constructor(private readonly clip: THREE.Plane) {}

  /** The material of an appearance id (unknown ids wear the default). */
  get(id: string | undefined, variant: LookVariant = 'plain'): THREE.MeshPhysicalMaterial {
    const a = appearance(id);
    const key = `${a.id}|${variant}`;
    let m = this.cache.get(key);
    if (!m) {
      m = makeMaterial(a, true);
      m.envMapIntensity = ENV_INTENSITY;
      if (variant === 'ghost') {
        m.transparent = true;
        m.opacity = 0.28;
        m.depthWrite = false;
        m.clearcoat = 0;
      } else if (variant === 'section') {
        m.clippingPlanes = [this.clip];
        m.side = THREE.DoubleSide;
      }
      this.cache.set(key, m);
    }
    return m;
  }

  /** Drops every material (a palette change makes them anew). */
  clear(): void {
    for (const m of this.cache.values()) m.dispose();
    this.cache.clear();
  }
}
