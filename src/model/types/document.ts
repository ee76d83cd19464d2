// The design file (.plovex) as the workbench writes and reads it, with the document settings it
// carries (sheet-metal style, drive mechanism) and the drawing sheets and mesh bodies it holds
// whole for their environments.
import type { LenUnit, V2, V3 } from './common';
import type { Feature } from './features';

export interface SheetStyle {
  thickness: number;
  bendRadius: number;
  kFactor: number;
}
export const DEFAULT_SHEET: Readonly<SheetStyle> = { thickness: 2, bendRadius: 2, kFactor: 0.44 };

export interface MotionLink {
  body: number;
  /** a line entity (kind "line") or a sketch point (kind "point") of the mechanism sketch */
  ref: string;
  kind: 'line' | 'point';
}
export interface Motion {
  sketch: string;
  links: MotionLink[];
}

export type PaperSize = 'A4' | 'A3' | 'A2' | 'A1' | 'A0';

export interface DrawingView {
  id: string;
  name: string;
  kind: 'base' | 'projected' | 'section' | 'flat';
  dir: V3;
  xdir: V3;
  x: number;
  y: number;
  scale: number;
  hidden: boolean;
  parent?: string;
  section?: { origin: V3; label: string; vertical: boolean; at: number };
}

export interface DrawingDim {
  id: string;
  view: string;
  a: V2;
  b: V2;
  kind: 'aligned' | 'horizontal' | 'vertical' | 'radius' | 'diameter';
  offset: number;
  text?: string;
}

export interface DrawingNote {
  id: string;
  x: number;
  y: number;
  text: string;
  size: number;
}

export interface DrawingSheet {
  id: string;
  name: string;
  paper: PaperSize;
  landscape: boolean;
  views: DrawingView[];
  dims: DrawingDim[];
  notes: DrawingNote[];
  title: {
    title: string;
    drawnBy: string;
    material: string;
    partNo: string;
    scale: string;
    date: string;
    company: string;
  };
  projection?: 'first' | 'third';
  partsList?: { x: number; y: number };
  balloons?: { id: string; view: string; occ: string; p: V3; off: V2 }[];
}

/** The saved form of a mesh body: arrays as base64 of their little-endian bytes. */
export interface MeshBody {
  id: string;
  name: string;
  visible: boolean;
  positions: string;
  indices: string;
  colors?: string;
}

/** The file formats a part exports to; each has its dialog entry and its writer in the service. */
export type ExportFormat = 'step' | 'iges' | 'stl';

/** The design file (.plovex). */
export interface DocumentData {
  format: 'plovex';
  version: number;
  name: string;
  units: LenUnit;
  material: string;
  features: Feature[];
  appearances: Record<string, string>;
  hiddenBodies?: number[];
  sheet: SheetStyle;
  motion?: Motion;
  drawings?: DrawingSheet[];
  meshes?: MeshBody[];
}
