// The hooks through which another workspace (the assembly) takes over projection and adds its own
// sheet items, without the drawing modules depending on it. Every member is optional.
import type { ReactNode } from 'react';
import type { ViewLines } from '../model/report';
import type { DrawingSheet, V2 } from '../model/types';
import type { ViewRequest } from '../kernel/api';
import type { LineTable } from './store';
import type { Prim } from './export/prims';
import type { PanelSpec } from '../widgets/ribbon';

export interface DrawingExtras {
  project?: (views: ViewRequest[]) => Promise<ViewLines[] | undefined> | ViewLines[] | undefined;
  prims?: (sheet: DrawingSheet, lines: LineTable, out: Prim[]) => void;
  down?: (sheet: DrawingSheet, lines: LineTable, at: V2) => true | { id: string; orig: V2 } | undefined;
  drag?: (id: string, at: V2) => void;
  del?: (id: string) => boolean;
  panel?: () => ReactNode;
  hint?: () => string | undefined;
  titleMaterial?: () => string | undefined;
  /** a key press in the drawing, before the drawing's own keys; answers whether it took the key */
  key?: (e: KeyboardEvent) => boolean;
  /** a React hook giving the panels added to the drawing's ribbon tab (called on every render) */
  useTabPanels?: () => readonly ExtraPanel[];
}

/** A panel the hooks add to the drawing's ribbon tab: the ribbon's own panel record. */
export type ExtraPanel = PanelSpec;

export const drawingExtras: DrawingExtras = {};
