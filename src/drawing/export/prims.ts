// The intermediate form of a sheet: polylines and texts in sheet millimetres, each on a layer.
import type { V2 } from '../../model/types';

export type Layer =
  'FRAME' | 'TITLE' | 'TEXT' | 'VISIBLE' | 'HIDDEN' | 'TANGENT' | 'BEND' | 'CUT' | 'HATCH' | 'DIM' | 'PARTS';

export interface PolyPrim {
  t: 'pl';
  pts: V2[];
  w: number;
  dash?: number[];
  color?: string;
  closed?: boolean;
  layer: Layer;
}

export interface TextPrim {
  t: 'text';
  x: number;
  y: number;
  s: number;
  text: string;
  anchor?: 'start' | 'middle' | 'end';
  color?: string;
  layer: Layer;
  bold?: boolean;
}

export type Prim = PolyPrim | TextPrim;

/** The lines of a text: notes may hold line breaks; each line sits 1.4 heights below the last. */
export const textLines = (p: TextPrim): string[] => p.text.split(/\r?\n/);
export const LINE_PITCH = 1.4;
