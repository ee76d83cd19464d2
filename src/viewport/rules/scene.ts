// What the command picking rules need of the 3D scene: the meshes they pick on (the part as it was
// before the running command's preview), a pick and a vertex snap at a screen position, the screen
// position of a world point, the cursor ray and the direction the view looks. The live scene
// satisfies it; tests hand the rules a small fake.
import type { FaceInfo } from '../../model/report';
import type { V3 } from '../../model/types';
import type { Hit, PickWant } from '../pick/types';

/** The part of a body's display mesh the rules read. */
export interface RuleBody {
  positions: ArrayLike<number>;
  indices: ArrayLike<number>;
  /** the face of each triangle */
  triFace: ArrayLike<number>;
  faces: readonly FaceInfo[];
  /** one polyline per edge, 3 values per point */
  edges: readonly ArrayLike<number>[];
}

/** A point on the screen, in the coordinates `pick` takes (client pixels). */
export interface ScreenPoint {
  x: number;
  y: number;
}

export interface Ray {
  origin: V3;
  /** unit direction */
  dir: V3;
}

export interface RuleScene {
  /** the pick base while one is set, else the drawn bodies; by body index */
  pickBodies(): readonly RuleBody[];
  pick(x: number, y: number, want: PickWant): Hit | null;
  /** the nearest corner (or extra point) in plain sight within `radius` pixels */
  snapVertex(x: number, y: number, extra?: readonly V3[], radius?: number): V3 | null;
  toScreen(p: V3): ScreenPoint;
  cursorRay(x: number, y: number): Ray;
  /** the direction the camera looks along */
  viewDir(): V3;
}

/** The bodies a lookup reads. */
export type BodySource = Pick<RuleScene, 'pickBodies'>;
