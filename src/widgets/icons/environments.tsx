// Icons of the environments beside part modelling: sheet metal, drawings, meshes and assemblies
// with their joints.
import type { BaseIconName } from '../../model/actions/icons';
import { Dashed, Dot, Faint, type Drawing } from './strokes';

export const ENVIRONMENT_ICONS = {
  sheet: (
    <>
      <path d="M3 15l6 3 12-6-6-3z" />
      <path d="M15 9V3.5l6 3V12" />
    </>
  ),
  flange: (
    <>
      <path d="M3 17.5l6 3 12-6-6-3z" />
      <path d="M9 20.5V14l12-6v6.5" />
      <Faint d="M15 11.5V5" dashed />
    </>
  ),
  contour: (
    <>
      <path d="M3 20V10l5-5h6v9h7" />
      <Faint d="M6 20v-8.8L9.2 8H11v9h10" />
    </>
  ),
  hem: (
    <>
      <path d="M3 8h13a3.5 3.5 0 0 1 0 7H7" />
      <Faint d="M3 11h13" />
    </>
  ),
  smCut: (
    <>
      <path d="M3 15.5l9 5 9-5-9-5z" />
      <ellipse cx="12" cy="15.5" rx="3" ry="1.6" />
      <path d="M12 3v8M9.5 8.5L12 11l2.5-2.5" />
    </>
  ),
  smLoft: (
    <>
      <circle cx="12" cy="6" r="3.5" />
      <rect x="4" y="14" width="16" height="7" rx="1" />
      <Faint d="M8.5 6L4 14M15.5 6L20 14" />
    </>
  ),
  flat: (
    <>
      <path d="M3 8h5V3h8v5h5v8h-5v5H8v-5H3z" />
      <Faint d="M8 8v8M16 8v8M8 8h8M8 16h8" dashed />
    </>
  ),
  drawing: (
    <>
      <rect x="3" y="4" width="18" height="16" rx="1" />
      <path d="M13 15.5h8M13 15.5V20" />
      <Faint d="M6 7h5v5H6z" />
    </>
  ),
  projected: (
    <>
      <rect x="3" y="3" width="8" height="8" />
      <Faint d="M13 13h8v8h-8z" />
      <path d="M11 7h6.5v4.5M15 9.5l2.5 2.5L20 9.5" />
    </>
  ),
  mesh: (
    <>
      <path d="M3 19L12 4l9 15z" />
      <path d="M7.5 11.5h9M12 19l-4.5-7.5M12 19l4.5-7.5" />
    </>
  ),
  repair: (
    <path d="M14.5 5.5a4.5 4.5 0 0 0 5.6 5.6l-8.9 8.9a2.1 2.1 0 0 1-3-3l8.9-8.9a4.5 4.5 0 0 1 5.6-5.6l-3 3 .6 2.4 2.4.6" />
  ),
  decimate: (
    <>
      <path d="M3 19L12 4l9 15z" />
      <path d="M12 4v15" />
      <Dot x={12} y={4} />
      <Dot x={3} y={19} />
      <Dot x={21} y={19} />
    </>
  ),
  smoothMesh: (
    <>
      <Faint d="M3 9l3-3 3 3 3-3 3 3 3-3 3 3" />
      <path d="M3 17c3-4 6-4 9 0s6 4 9 0" />
    </>
  ),
  fillHoles: (
    <>
      <path d="M3 19L12 4l9 15z" />
      <Dashed d="M12 11.5a2.8 2.8 0 1 1 0 5.6 2.8 2.8 0 0 1 0-5.6" />
    </>
  ),
  component: (
    <>
      <rect x="3" y="9" width="12" height="12" rx="1" />
      <Faint d="M9 9V3h12v12h-6" />
    </>
  ),
  newComponent: (
    <>
      <rect x="3" y="9" width="12" height="12" rx="1" />
      <Faint d="M9 9V3h6" />
      <path d="M18.5 3v7M15 6.5h7" />
    </>
  ),
  insertPart: (
    <>
      <path d="M12 8l7 3.8v7.4L12 23 5 19.2v-7.4z" />
      <Faint d="M5 11.8l7 3.8 7-3.8M12 15.6V23" />
      <path d="M12 1v5M9.8 3.8L12 6l2.2-2.2" />
    </>
  ),
  joint: (
    <>
      <circle cx="12" cy="12" r="3" />
      <path d="M3 12h6M15 12h6M3 8v8M21 8v8" />
    </>
  ),
  asBuilt: (
    <>
      <rect x="3" y="6" width="8" height="12" rx="1" />
      <Faint d="M13 6h8v12h-8z" />
      <Dot x={12} y={12} r={1.8} />
    </>
  ),
  ground: <path d="M12 3v10M5 13h14M7.5 16.5h9M10 20h4" />,
  link: (
    <>
      <path d="M10 14a4 4 0 0 0 5.7 0l3.1-3.1a4 4 0 0 0-5.7-5.7L11.8 6.5" />
      <path d="M14 10a4 4 0 0 0-5.7 0l-3.1 3.1a4 4 0 0 0 5.7 5.7l1.3-1.3" />
    </>
  ),
  bom: (
    <>
      <rect x="3" y="4" width="18" height="16" rx="1" />
      <path d="M3 9h18" />
      <Faint d="M3 14.5h18M8 4v16" />
    </>
  ),
  interference: (
    <>
      <rect x="3" y="3" width="11" height="11" rx="1" />
      <rect x="10" y="10" width="11" height="11" rx="1" />
      <Faint d="M10 12.5l2.5-2.5M10 14l4-4M12 14l2-2" />
    </>
  ),
  jRigid: (
    <>
      <rect x="3" y="7" width="8" height="10" rx="1" />
      <rect x="13" y="7" width="8" height="10" rx="1" />
      <path d="M9 10.5l6 3M9 13.5l6-3" />
    </>
  ),
  jRevolute: (
    <>
      <circle cx="12" cy="12" r="2.5" />
      <path d="M19.5 12A7.5 7.5 0 1 1 14.8 5" />
      <path d="M14.5 2.5l.6 2.8-2.8.7" />
    </>
  ),
  jSlider: (
    <>
      <Faint d="M2.5 16h19" />
      <rect x="8" y="9.5" width="8" height="5" rx="1" />
      <path d="M2.5 6h5M5 3.5L2.5 6 5 8.5M21.5 6h-5M19 3.5L21.5 6 19 8.5" />
    </>
  ),
  jCylindrical: (
    <>
      <ellipse cx="12" cy="6" rx="4.5" ry="2" />
      <path d="M7.5 6v10c0 1.1 2 2 4.5 2s4.5-.9 4.5-2V6" />
      <Dashed d="M12 2v20" />
      <Faint d="M19 10a5.5 2.5 0 0 1-1.5 4" />
    </>
  ),
  jPinSlot: (
    <>
      <path d="M7 8.5h10a3.5 3.5 0 0 1 0 7H7a3.5 3.5 0 0 1 0-7z" />
      <circle cx="8" cy="12" r="1.8" />
      <Faint d="M11.5 12h6" />
    </>
  ),
  jPlanar: (
    <>
      <path d="M2.5 17L7 9h14.5L17 17z" />
      <path d="M8 13h7.5M13.5 11l2 2-2 2" />
      <Faint d="M11 11v4" />
    </>
  ),
  jBall: (
    <>
      <circle cx="12" cy="10" r="5" />
      <path d="M5 13.5a7.5 7.5 0 0 0 14 0" />
      <path d="M12 17.5V21M8.5 21h7" />
    </>
  ),
} satisfies Partial<Record<BaseIconName, Drawing>>;
