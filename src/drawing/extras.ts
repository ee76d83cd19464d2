// The hooks through which another workspace (the assembly) takes over projection and adds its own
// sheet items, without the drawing modules depending on it. Every member is optional.
import type { ReactNode } from 'react';
import type { ViewLines } from '../model/report';
import type { DrawingSheet, V2 } from '../model/types';
import type { ViewRequest } from '../kernel/api';
import type { LineTable } from './store';
import type { Prim } from './export/prims';

export interface DrawingExtras {
  project?: (views: ViewRequest[]) => Promise<ViewLines[] | undefined> | ViewLines[] | undefined;
  prims?: (sheet: DrawingSheet, lines: LineTable, out: Prim[]) => void;
  down?: (sheet: DrawingSheet, lines: LineTable, at: V2) => true | { id: string; orig: V2 } | undefined;
  drag?: (id: string, at: V2) => void;
  del?: (id: string) => boolean;
  panel?: () => ReactNode;
  hint?: () => string | undefined;
  titleMaterial?: () => string | undefined;
}

export const drawingExtras: DrawingExtras = {};
