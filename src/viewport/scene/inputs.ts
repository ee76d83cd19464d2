// What the view component hands the 3D scene to draw besides the bodies: the model's sketches with
// how each is being picked, the work planes, the reference geometry, the analysis views and the
// user's own view colours. Plain records, so the component can build them from the stores and the
// scene's drawing modules can be checked without a page.
import type * as THREE from 'three';
import type { GeomOut, PlaneDef, RegionOut, V3 } from '../../model/types';

/** How a sketch's curves can be picked: every line, or every curve except points and text. */
export type CurvePickKind = 'lines' | 'curves';

/** One sketch of the model as the view draws it. */
export interface SketchInput {
  /** the sketch feature's id */
  id: string;
  plane: PlaneDef;
  /** its solved curves and points */
  geom: readonly GeomOut[];
  /** its closed profiles */
  regions: readonly RegionOut[];
  /** whether its regions are filled */
  showRegions: boolean;
  /** indices of its selected regions */
  selectedRegions: readonly number[];
  /** which curves get a pickable overlay line, none when absent */
  curvePick?: CurvePickKind | null;
  /** ids of its selected curves (drawn in the selection colour on the pick overlay) */
  selectedCurves?: readonly string[];
  /** its profiles are being picked: regions drawn over everything, with outlines */
  pickingProfiles?: boolean;
}

/** One work plane of the model. */
export interface WorkPlaneInput {
  /** the work feature's id */
  id: string;
  plane: PlaneDef;
  /** the draft of the running command, or otherwise selected */
  selected?: boolean;
}

interface RefCommon {
  /** the feature's id */
  id: string;
  selected?: boolean;
}

/** Reference geometry: work axes, work points, user coordinate systems, 3D sketches, cosmetic threads. */
export type RefItem =
  | (RefCommon & { kind: 'axis'; origin: V3; dir: V3 })
  | (RefCommon & { kind: 'point'; point: V3 })
  | (RefCommon & { kind: 'ucs'; origin: V3; xDir: V3; yDir: V3 })
  | (RefCommon & { kind: 'poly'; points: readonly V3[] })
  | (RefCommon & {
      kind: 'thread';
      /** a point of the axis where the thread starts */
      origin: V3;
      /** the axis direction, from the start along the thread */
      dir: V3;
      /** the thread's radius (major radius of a shaft, hole radius) */
      radius: number;
      length: number;
    });

export type RefKind = RefItem['kind'];

/** The analysis views that replace the body materials. */
export type AnalysisMode = 'zebra' | 'draft' | 'curvature' | 'section';

/** The user's own colours of the view, each "#rrggbb"; absent keeps the theme's. */
export interface SceneColors {
  grid?: string | null;
  sketch?: string | null;
}

/** An origin or work plane as drawn, for picking and hover. */
export interface PlaneObject {
  mesh: THREE.Mesh;
  plane: PlaneDef;
  /** "XY", "XZ", "YZ" for origin planes, the work feature's id for work planes */
  name: string;
  /** the work feature's id of a work plane */
  work?: string;
}

/** A drawn sketch region, for picking. */
export interface RegionObject {
  mesh: THREE.Mesh;
  sketch: string;
  index: number;
  /** its area in mm², for "the smaller region wins" */
  area: number;
  selected: boolean;
  /** its sketch's profiles are being picked */
  picking?: boolean;
}

/** A pickable sketch curve overlay, for picking. */
export interface CurveObject {
  line: THREE.Object3D;
  sketch: string;
  geom: string;
  /** its points in world coordinates, consecutive pairs are segments */
  segments: Float32Array;
}

/** A remembered work axis or 3D sketch, for picking. */
export interface RefPickObject {
  kind: 'axis' | 'poly';
  id: string;
  /** world points: the axis's two ends, or the 3D sketch's points in order */
  points: readonly V3[];
  /** a work axis's own line */
  axis?: { origin: V3; dir: V3 };
}
