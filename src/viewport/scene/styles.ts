// What each visual style draws: faces shaded, faces for depth only or not at all, edges, and
// the faint copy of the edges seen through the part. The styles' names and keys live with the
// view settings; this is the drawing side of the same list.
import type { VisualStyle } from '../../model/options';

export interface StyleLook {
  faces: 'shaded' | 'depth' | 'none';
  edges: boolean;
  hiddenEdges: boolean;
  /** edges take the wireframe colour instead of the palette's edge colour */
  wire: boolean;
}

export const STYLE_LOOK: Readonly<Record<VisualStyle, StyleLook>> = {
  shaded: { faces: 'shaded', edges: false, hiddenEdges: false, wire: false },
  shadedHidden: { faces: 'shaded', edges: true, hiddenEdges: true, wire: false },
  shadedEdges: { faces: 'shaded', edges: true, hiddenEdges: false, wire: false },
  wireframe: { faces: 'none', edges: true, hiddenEdges: false, wire: true },
  wireHidden: { faces: 'depth', edges: true, hiddenEdges: true, wire: true },
  wireVisible: { faces: 'depth', edges: true, hiddenEdges: false, wire: true },
};

/** Edge colour of the wireframe styles, per theme (the shaded styles take the palette's edge colour). */
export const WIRE_EDGE: Readonly<Record<'dark' | 'light', number>> = { dark: 0xd0d0d6, light: 0x2a2a30 };
