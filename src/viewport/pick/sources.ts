// What the picker reads from the rest of the view besides the bodies: the drawn origin and work
// planes, sketch regions, pickable sketch curves, work axes and 3D sketches, as the scene's drawing
// modules remember them.
import type * as THREE from 'three';
import type { CurveObject, PlaneObject, RefPickObject, RegionObject } from '../scene/inputs';
import type { BodyObj } from '../scene/bodies';

export interface PickSources {
  /** origin planes and work planes */
  planes(): readonly PlaneObject[];
  regions(): readonly RegionObject[];
  curves(): readonly CurveObject[];
  /** work axes and 3D sketches */
  refs(): readonly RefPickObject[];
}

export const NO_SOURCES: PickSources = {
  planes: () => [],
  regions: () => [],
  curves: () => [],
  refs: () => [],
};

/** A body as the picker sees it: whether its faces and its edges take part. */
export interface PickBody {
  index: number;
  obj: BodyObj;
  faces: boolean;
  edges: boolean;
}

/** True when the object and all its parents are visible. */
export function shown(object: THREE.Object3D): boolean {
  for (let o: THREE.Object3D | null = object; o; o = o.parent) if (!o.visible) return false;
  return true;
}
