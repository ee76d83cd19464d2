// The drawing environment's extension point: what another environment adds to a drawing of its
// own document (the assembly's): the views' projection, its items on the sheet (drawn, pressed,
// dragged and deleted), its card in the side panel, the status line, the title block's material,
// its keys and its panels on the drawing's tab. The environment registers its source from its
// `start` and removes it with what `addDrawingSource` gives back; the drawing knows no source by
// name. Every member is optional and declines (undefined, or false) when the drawing shown is not
// of its document, and the drawing asks the sources in the order they were added.
import type { ReactNode } from 'react';
import type { ViewRequest } from '../kernel/api';
import type { ViewLines } from '../model/report';
import type { DrawingSheet, V2 } from '../model/types';
import type { PanelSpec } from '../widgets/ribbon';
import type { Prim } from './export/prims';
import type { LineTable } from './store';

/** What a press on the sheet answers: taken (true), one of the source's items to drag, or declined. */
export type SourcePress = true | { id: string; orig: V2 } | undefined;

export interface DrawingSource {
  /** the lines of the views, in their order, projected by the source in place of the service's */
  project?(views: ViewRequest[]): Promise<ViewLines[] | undefined> | ViewLines[] | undefined;
  /** adds the source's items on the sheet to what is drawn, printed and exported */
  prims?(sheet: DrawingSheet, lines: LineTable, out: Prim[]): void;
  /** a left press on the sheet (millimetres), before the running tool's */
  down?(sheet: DrawingSheet, lines: LineTable, at: V2): SourcePress;
  /** drags the item its own press answered to `at` */
  drag?(id: string, at: V2): void;
  /** deletes the selected item when it is one of the source's; answers whether it was */
  del?(id: string): boolean;
  /** its card in the drawing's side panel, under the tool card */
  panel?(): ReactNode;
  /** the status line in place of the running tool's */
  hint?(): string | undefined;
  /** the material the title block of a new sheet names, in place of the part's */
  titleMaterial?(): string | undefined;
  /** a key press in the drawing, before the drawing's own keys; answers whether it took the key */
  key?(e: KeyboardEvent): boolean;
  /** a React hook giving the panels it adds to the drawing's ribbon tab (called on every render) */
  useTabPanels?(): readonly PanelSpec[];
}

const sources: DrawingSource[] = [];

/** Adds a source to the drawing; gives back its removal. */
export function addDrawingSource(source: DrawingSource): () => void {
  sources.push(source);
  return () => {
    const at = sources.indexOf(source);
    if (at >= 0) sources.splice(at, 1);
  };
}

/** The sources added, in their order. */
export function drawingSources(): readonly DrawingSource[] {
  return sources;
}

/** The first answer of a source that does not decline, or undefined. */
export function firstAnswer<T>(ask: (source: DrawingSource) => T | undefined): T | undefined {
  for (const source of sources) {
    const answer = ask(source);
    if (answer !== undefined) return answer;
  }
  return undefined;
}

/** The first projection a source makes of the views, or undefined for the service's. */
export async function sourceProjection(views: ViewRequest[]): Promise<ViewLines[] | undefined> {
  for (const source of sources) {
    const lines = await source.project?.(views);
    if (lines) return lines;
  }
  return undefined;
}

/** The panels the sources add to the drawing's tab (a React hook, as each source's is). */
export function useSourcePanels(): readonly PanelSpec[] {
  return sources.flatMap((source) => source.useTabPanels?.() ?? []);
}
