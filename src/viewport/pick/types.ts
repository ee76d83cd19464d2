// What a pick in the 3D view answers and what it may look for. The scene fills these records, the
// command picking rules read them and the view component routes them.
import type { PlaneDef, V3 } from '../../model/types';

export type HitKind = 'face' | 'edge' | 'region' | 'plane' | 'sketchLine' | 'sketch3d' | 'workAxis' | 'point';

/** One thing under the cursor. */
export interface Hit {
  kind: HitKind;
  /** world point of the hit */
  point: V3;
  /** body index (face, edge) */
  body?: number;
  /** face or edge index of the body's mesh; region index; 3D sketch segment index */
  index?: number;
  /** sketch id (region, sketch line, 3D sketch); a work axis's feature id */
  sketch?: string;
  /** sketch curve id (sketch line) */
  geom?: string;
  /** outward normal of a planar face */
  normal?: V3;
  /** outward normal of the surface where a face of any other kind was clicked */
  surfaceNormal?: V3;
  /** the origin or work plane */
  plane?: PlaneDef;
  /** face: its type ("plane", "cylinder", "other"); edge: "edge"; plane: its name; 3D sketch point: "vertex:<i>" */
  label?: string;
  /** work plane's feature id */
  work?: string;
  /** a work axis */
  axis?: { origin: V3; dir: V3 };
}

/** What a pick may answer; every member is optional. */
export interface PickWant {
  faces?: boolean;
  edges?: boolean;
  regions?: boolean;
  planes?: boolean;
  /** pickable sketch curves */
  axes?: boolean;
  sketch3d?: boolean;
  workAxes?: boolean;
  /** sketch whose regions win */
  preferSketch?: string;
  /** work feature to ignore (the one being edited) */
  skipWork?: string;
}
