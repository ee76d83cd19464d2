// Icons of the part's features: sketches, the commands that make and change solids and surfaces,
// patterns and mirrors, and the work geometry. Loft and the feature patterns are drawn as
// pictures of the solid they make; the sketch versions of patterns and mirror keep plain outlines.
import type { BaseIconName } from '../../model/actions/icons';
import { Dashed, Dot, Faint, type Drawing } from './strokes';

export const MODELLING_ICONS = {
  sketch: (
    <>
      <Faint d="M3 21h18" />
      <path d="M14.5 4.5l5 5L9 20H4v-5z" />
      <path d="M12.5 6.5l5 5" />
    </>
  ),
  extrude: (
    <>
      <path d="M4 16l8 4.5 8-4.5-8-4.5z" />
      <Faint d="M4 16V9.5M20 16V9.5" dashed />
      <path d="M12 14.5V3M9.3 5.7L12 3l2.7 2.7" />
    </>
  ),
  revolve: (
    <>
      <Dashed d="M12 2.5v19" />
      <path d="M12 6.5h4.5V15H12" />
      <path d="M6.3 9.8C3.6 10.6 2.5 11.8 2.5 13c0 2.8 4.3 5 9.5 5s9.5-2.2 9.5-5c0-1.2-1-2.3-2.6-3.1" />
      <path d="M8.6 7.6L6.3 9.8l3 1" />
    </>
  ),
  loft: (
    <>
      <ellipse cx="12" cy="5.5" rx="5" ry="2" />
      <path d="M3 17l9 4 9-4-9-4z" />
      <Faint d="M7 5.5L3 17M17 5.5L21 17M12 7.5V13" />
    </>
  ),
  sweep: (
    <>
      <Dashed d="M5 18c4 0 5-6 8-7s5-5 8-7.5" />
      <rect x="2.5" y="15.5" width="5" height="5" rx="0.5" />
      <Faint d="M18.5 2l3.5 2-1.6 3.5" />
    </>
  ),
  pipe: (
    <>
      <path d="M4 20.5V12a7 7 0 0 1 7-7h9" />
      <path d="M8.5 20.5V12a2.5 2.5 0 0 1 2.5-2.5h9" />
      <ellipse cx="20" cy="7.25" rx="1.2" ry="2.25" />
      <path d="M4 20.5h4.5" />
    </>
  ),
  coil: <path d="M6 3.5l12 2.5-12 3 12 3-12 3 12 3-12 2.5" />,
  rib: (
    <>
      <path d="M4 4v16h16" />
      <path d="M4 8.5L15.5 20M4 12l8 8" />
    </>
  ),
  emboss: (
    <>
      <path d="M3 16.5l9 4.5 9-4.5-9-4.5z" />
      <path d="M9 15V6.5l3 4.5 3-4.5V15" />
    </>
  ),
  derive: (
    <>
      <path d="M9.5 3l6 3.2v6.6l-6 3.2-6-3.2V6.2z" />
      <Faint d="M3.5 6.2l6 3.2 6-3.2M9.5 9.4V16" />
      <path d="M13 20h8M18.5 17.5L21 20l-2.5 2.5" />
    </>
  ),
  fillet: (
    <>
      <path d="M4 20.5V12a8 8 0 0 1 8-8h8.5" />
      <Faint d="M4 12V4h8" dashed />
      <path d="M4 20.5h4M20.5 4v4" />
    </>
  ),
  chamfer: (
    <>
      <path d="M4 20.5V10l6-6h10.5" />
      <Faint d="M4 10V4h6" dashed />
      <path d="M4 20.5h4M20.5 4v4" />
    </>
  ),
  hole: (
    <>
      <path d="M3 9l9-5 9 5-9 5z" />
      <path d="M3 9v6.5l9 5 9-5V9" />
      <ellipse cx="12" cy="9" rx="3.5" ry="1.8" />
      <Faint d="M8.5 9v4.5M15.5 9v4.5" dashed />
    </>
  ),
  shell: (
    <>
      <path d="M3.5 5v15h17V5" />
      <path d="M7 5v11.5h10V5" />
      <path d="M3.5 5H7M17 5h3.5" />
    </>
  ),
  draft: (
    <>
      <path d="M4.5 20.5h15L16.5 4h-9z" />
      <Dashed d="M7.5 4L4.5 20.5" />
      <Faint d="M6 20.5a3 3 0 0 0-.3-3.2" />
    </>
  ),
  thread: (
    <>
      <path d="M8 3h8M9 3v18M15 3v18M8 21h8" />
      <Faint d="M9 7.5l6-2M9 11.5l6-2M9 15.5l6-2M9 19.5l6-2" />
    </>
  ),
  split: (
    <>
      <rect x="3.5" y="6" width="17" height="12" rx="1.5" />
      <path d="M14.5 2.5l-5 19" strokeDasharray="3 2" />
    </>
  ),
  combine: (
    <>
      <circle cx="9" cy="12" r="6" />
      <circle cx="15" cy="12" r="6" />
    </>
  ),
  thicken: (
    <>
      <path d="M3 16c4-5 14-5 18 0" />
      <Faint d="M3 10c4-5 14-5 18 0" />
      <path d="M12 12V7.5M10 9.5L12 7.5l2 2" />
    </>
  ),
  deleteFace: (
    <>
      <path d="M12 3l8 4.5v9L12 21l-8-4.5v-9z" />
      <Faint d="M4 7.5L12 12l8-4.5M12 12v9" />
      <path d="M14 14.5l4 2.5M18 12.5l-4 6" />
    </>
  ),
  direct: (
    <>
      <path d="M3.5 8h10v12h-10z" />
      <Faint d="M13.5 8l3-3h-10l-3 3" />
      <path d="M15.5 14h6M19 11.5l2.5 2.5-2.5 2.5" />
    </>
  ),
  convert: (
    <>
      <path d="M4 8h12.5M13.5 5l3 3-3 3" />
      <path d="M20 16H7.5M10.5 13l-3 3 3 3" />
    </>
  ),
  mirror: (
    <>
      <Dashed d="M12 2.5v19" />
      <path d="M9.5 6L4 17.5h5.5z" />
      <Faint d="M14.5 6L20 17.5h-5.5z" />
    </>
  ),
  patternRect: (
    <>
      <path d="M3 7l3-1.5L9 7v3.5L6 12l-3-1.5zM3 7l3 1.5L9 7M6 8.5V12" />
      <Faint d="M15 7l3-1.5L21 7v3.5L18 12l-3-1.5zM3 17l3-1.5L9 17v3.5L6 22l-3-1.5zM15 17l3-1.5 3 1.5v3.5L18 22l-3-1.5z" />
      <path d="M10.5 8.8h3M6 13.5v1.5" />
    </>
  ),
  patternCirc: (
    <>
      <Dashed d="M12 4.5a7.5 7.5 0 1 1 0 15 7.5 7.5 0 0 1 0-15" />
      <Dot x={12} y={12} r={1.2} />
      <path d="M10 2.5h4v4h-4z" />
      <Faint d="M17.5 10h4v4h-4zM10 17.5h4v4h-4zM2.5 10h4v4h-4z" />
    </>
  ),
  patternSketch: (
    <>
      <Dashed d="M4 18l7-9 9 4" />
      <rect x="2" y="16" width="4" height="4" rx="0.5" />
      <Faint d="M9 7h4v4H9zM18 11h4v4h-4z" />
    </>
  ),
  workPlane: (
    <>
      <path d="M2.5 16.5L7 8h14.5L17 16.5z" />
      <Faint d="M8 14.3l2.2-4h7.3" />
      <Dot x={12} y={12.2} r={1.1} />
    </>
  ),
  axis: (
    <>
      <Dashed d="M6 18L18 6" />
      <circle cx="4.5" cy="19.5" r="2" />
      <circle cx="19.5" cy="4.5" r="2" />
    </>
  ),
  workPoint: (
    <>
      <circle cx="12" cy="12" r="3" />
      <Faint d="M12 3v5M12 16v5M3 12h5M16 12h5" />
    </>
  ),
  ucs: (
    <>
      <path d="M7 17V4.5M7 17h13M7 17l-4 4" />
      <path d="M4.8 6.7L7 4.5l2.2 2.2M17.8 14.8L20 17l-2.2 2.2" />
      <Dot x={7} y={17} r={1.3} />
    </>
  ),
} satisfies Partial<Record<BaseIconName, Drawing>>;
