// Icons of the 2D sketch: the drawing tools, the modify tools, dimensions and the geometric
// constraints. Points that a tool places are drawn as filled dots; construction is dashed.
import type { BaseIconName } from '../../model/actions/icons';
import { Dashed, Dot, Faint, type Drawing } from './strokes';

export const SKETCHING_ICONS = {
  line: (
    <>
      <path d="M5 19L19 5" />
      <Dot x={5} y={19} r={1.8} />
      <Dot x={19} y={5} r={1.8} />
    </>
  ),
  rect: (
    <>
      <rect x="4" y="6" width="16" height="12" />
      <Dot x={4} y={18} r={1.7} />
      <Dot x={20} y={6} r={1.7} />
    </>
  ),
  rectCenter: (
    <>
      <rect x="4" y="6" width="16" height="12" />
      <Faint d="M12 12l8-6" dashed />
      <Dot x={12} y={12} r={1.7} />
    </>
  ),
  circle: (
    <>
      <circle cx="12" cy="12" r="8" />
      <Dot x={12} y={12} r={1.5} />
    </>
  ),
  arc: (
    <>
      <path d="M4 17.5a9 9 0 0 1 16 0" />
      <Dot x={4} y={17.5} r={1.7} />
      <Dot x={12} y={8.2} r={1.7} />
      <Dot x={20} y={17.5} r={1.7} />
    </>
  ),
  arcCenter: (
    <>
      <path d="M19.5 17.5A13 13 0 0 0 6.5 4.5" />
      <Faint d="M6.5 17.5h13M6.5 17.5v-13" dashed />
      <Dot x={6.5} y={17.5} r={1.7} />
    </>
  ),
  ellipse: (
    <>
      <ellipse cx="12" cy="12" rx="9" ry="5.5" />
      <Dot x={12} y={12} r={1.4} />
    </>
  ),
  slot: (
    <>
      <path d="M8 7h8a5 5 0 0 1 0 10H8A5 5 0 0 1 8 7z" />
      <Faint d="M8 12h8" dashed />
      <Dot x={8} y={12} r={1.3} />
      <Dot x={16} y={12} r={1.3} />
    </>
  ),
  spline: (
    <>
      <path d="M3 17C6 5 10 5 12 12s6 7 9-5" />
      <Dot x={3} y={17} r={1.5} />
      <Dot x={12} y={12} r={1.5} />
      <Dot x={21} y={7} r={1.5} />
    </>
  ),
  point: (
    <>
      <Faint d="M12 4v4.5M12 15.5V20M4 12h4.5M15.5 12H20" />
      <Dot x={12} y={12} r={2.3} />
    </>
  ),
  centerPoint: (
    <>
      <circle cx="12" cy="12" r="4.5" />
      <Faint d="M12 3v18M3 12h18" />
      <Dot x={12} y={12} r={1.3} />
    </>
  ),
  construction: (
    <>
      <Dashed d="M5 19L19 5" />
      <Dot x={5} y={19} r={1.6} />
      <Dot x={19} y={5} r={1.6} />
    </>
  ),
  centerline: (
    <>
      <Dashed d="M3 12h18" />
      <path d="M12 7v10" />
    </>
  ),
  text: <path d="M5 7V4.5h14V7M12 4.5v15M9 19.5h6" />,
  sketchFillet: (
    <>
      <path d="M5 20V12a7 7 0 0 1 7-7h7" />
      <Dot x={5} y={20} r={1.5} />
      <Dot x={19} y={5} r={1.5} />
    </>
  ),
  project: (
    <>
      <path d="M3 19.5l4-5h14l-4 5z" />
      <path d="M9 3.5h6v5H9z" />
      <Faint d="M9 8.5l-1 8M15 8.5l1 8" dashed />
    </>
  ),
  dimension: (
    <>
      <path d="M4 7v13M20 7v13" />
      <path d="M4 13.5h16" />
      <path d="M7 10.5l-3 3 3 3M17 10.5l3 3-3 3" />
    </>
  ),
  driven: (
    <>
      <path d="M5 11v9.5M19 11v9.5M5 16h14" />
      <path d="M9 3a4.5 4.5 0 0 0 0 6M15 3a4.5 4.5 0 0 1 0 6" />
    </>
  ),
  move: (
    <>
      <path d="M12 3v18M3 12h18" />
      <path d="M9.5 5.5L12 3l2.5 2.5M9.5 18.5L12 21l2.5-2.5M5.5 9.5L3 12l2.5 2.5M18.5 9.5L21 12l-2.5 2.5" />
    </>
  ),
  copy: (
    <>
      <rect x="8" y="8" width="12" height="12" rx="1.5" />
      <path d="M16 8V5a1 1 0 0 0-1-1H5a1 1 0 0 0-1 1v10a1 1 0 0 0 1 1h3" />
    </>
  ),
  rotate: (
    <>
      <path d="M20 12a8 8 0 1 1-2.6-5.9" />
      <path d="M18 2.5v4h-4" />
      <Dot x={12} y={12} r={1.5} />
    </>
  ),
  trim: (
    <>
      <circle cx="6" cy="7" r="2.5" />
      <circle cx="6" cy="17" r="2.5" />
      <path d="M8.2 8.3L20 17M8.2 15.7L20 7" />
    </>
  ),
  extend: (
    <>
      <path d="M20 4v16" />
      <path d="M3 12h8" />
      <Faint d="M11 12h8" dashed />
      <path d="M15.5 9l3 3-3 3" />
    </>
  ),
  scale: (
    <>
      <rect x="3" y="13" width="8" height="8" />
      <Faint d="M3 9V3h18v18h-6" />
      <path d="M11 13l8-8M14 5h5v5" />
    </>
  ),
  stretch: (
    <>
      <path d="M8 6.5h8v11H8z" />
      <path d="M2 12h4M4 10l-2 2 2 2M22 12h-4M20 10l2 2-2 2" />
    </>
  ),
  offset: (
    <>
      <rect x="3" y="3" width="18" height="18" rx="4.5" />
      <Faint d="M7 7h10v10H7z" />
    </>
  ),
  skPatternRect: (
    <>
      <rect x="3.5" y="3.5" width="6" height="6" />
      <rect x="14.5" y="3.5" width="6" height="6" />
      <rect x="3.5" y="14.5" width="6" height="6" />
      <rect x="14.5" y="14.5" width="6" height="6" />
    </>
  ),
  skPatternCirc: (
    <>
      <circle cx="12" cy="4.5" r="2.3" />
      <circle cx="19.5" cy="12" r="2.3" />
      <circle cx="12" cy="19.5" r="2.3" />
      <circle cx="4.5" cy="12" r="2.3" />
      <Dot x={12} y={12} r={1.2} />
    </>
  ),
  skMirror: (
    <>
      <Dashed d="M12 3v18" />
      <path d="M9 7l-5 10h5zM15 7l5 10h-5z" />
    </>
  ),
  coincident: (
    <>
      <path d="M3.5 12h5M15.5 12h5" />
      <circle cx="12" cy="12" r="3.5" />
      <Dot x={12} y={12} r={1.3} />
    </>
  ),
  collinear: (
    <>
      <Faint d="M2 19L22 5" dashed />
      <path d="M4 17.6l5.7-4M14.3 10.4L20 6.4" />
    </>
  ),
  concentric: (
    <>
      <circle cx="12" cy="12" r="8.5" />
      <circle cx="12" cy="12" r="4.5" />
      <Dot x={12} y={12} r={1.2} />
    </>
  ),
  fix: (
    <>
      <rect x="6" y="11" width="12" height="9" rx="1.5" />
      <path d="M8.5 11V8a3.5 3.5 0 0 1 7 0v3" />
      <Dot x={12} y={15.5} r={1.2} />
    </>
  ),
  parallel: <path d="M5 20L13 4M11 20l8-16" />,
  perpendicular: (
    <>
      <path d="M4 20h16M8 20V4" />
      <Faint d="M8 15.5h4.5V20" />
    </>
  ),
  horizontal: (
    <>
      <path d="M3 15h18" />
      <Faint d="M8 8.5h8a2 2 0 0 1 0 4H8a2 2 0 0 1 0-4z" />
    </>
  ),
  vertical: (
    <>
      <path d="M9 3v18" />
      <Faint d="M15.5 8v8a2 2 0 0 1-4 0V8a2 2 0 0 1 4 0z" />
    </>
  ),
  tangent: (
    <>
      <circle cx="11" cy="13.5" r="6.5" />
      <path d="M2.5 7h19" />
      <Dot x={11} y={7} r={1.3} />
    </>
  ),
  equal: <path d="M5 9h14M5 15h14" />,
  midpoint: (
    <>
      <path d="M3 18L21 6" />
      <path d="M10 9.5l2 2.5 2-3.5" />
      <Dot x={12} y={12} r={1.4} />
    </>
  ),
  symmetric: (
    <>
      <Dashed d="M12 3v18" />
      <path d="M5.5 8l3 4-3 4M18.5 8l-3 4 3 4" />
    </>
  ),
  smooth: (
    <>
      <path d="M3 18c6 0 6-12 12-12h6" />
      <circle cx="12" cy="12" r="2" />
    </>
  ),
  autoConstrain: (
    <>
      <path d="M4 20L15 9" />
      <path d="M17 3v4M15 5h4M20.5 9v3M19 10.5h3" />
      <Faint d="M12.5 6.5l5 5" />
    </>
  ),
} satisfies Partial<Record<BaseIconName, Drawing>>;
