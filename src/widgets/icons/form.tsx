// Icons of the form environment: the primitives as rounded outlines, the Edit Form tools, the
// symmetry and display switches and Finish Form.
import type { FORM_ICON_NAMES } from '../../model/actions/icons';
import { Dashed, Dot, Faint, type Drawing } from './strokes';

export const FORM_ICONS: Readonly<Record<(typeof FORM_ICON_NAMES)[number], Drawing>> = {
  form: (
    <>
      <path d="M3 18c0-7 4-12 9-12s9 5 9 12z" />
      <Dot x={5} y={12} />
      <Dot x={9} y={7} />
      <Dot x={15} y={7} />
      <Dot x={19} y={12} />
    </>
  ),
  fBox: <rect x="4" y="4" width="16" height="16" rx="5" />,
  fPlane: <path d="M3 16c3-3 15-3 18 0M5 9c3-2 11-2 14 0" />,
  fCylinder: (
    <>
      <ellipse cx="12" cy="6" rx="7" ry="2.5" />
      <path d="M5 6v12c0 1.5 3 2.5 7 2.5s7-1 7-2.5V6" />
    </>
  ),
  fSphere: (
    <>
      <circle cx="12" cy="12" r="8" />
      <Faint d="M4 12c3 2.5 13 2.5 16 0" />
    </>
  ),
  fTorus: (
    <>
      <ellipse cx="12" cy="12" rx="9" ry="5.5" />
      <ellipse cx="12" cy="11.5" rx="3.5" ry="1.6" />
    </>
  ),
  fQuadball: (
    <>
      <circle cx="12" cy="12" r="8" />
      <Faint d="M6.5 6.5l11 11M17.5 6.5l-11 11" />
    </>
  ),
  fFace: (
    <>
      <path d="M5 6l14-1-1 14-12-2z" />
      <Dot x={5} y={6} />
      <Dot x={19} y={5} />
      <Dot x={18} y={19} />
      <Dot x={6} y={17} />
    </>
  ),
  fEdit: (
    <>
      <path d="M3 18c4-10 14-10 18 0" />
      <Faint d="M12 10.5V5" dashed />
      <Dot x={12} y={5} r={1.8} />
      <path d="M9.5 5h5M12 2.5v5" />
    </>
  ),
  fInsertEdge: (
    <>
      <rect x="4" y="5" width="16" height="14" rx="1" />
      <Dashed d="M12 5v14" />
    </>
  ),
  fSubdivide: (
    <>
      <rect x="4" y="4" width="16" height="16" rx="1" />
      <path d="M12 4v16M4 12h16" />
    </>
  ),
  fBridge: (
    <>
      <path d="M4 5h6M4 19h6M14 5h6M14 19h6" />
      <Dashed d="M10 5h4M10 19h4" />
    </>
  ),
  fFillHole: (
    <>
      <path d="M12 3l8 4.5v9L12 21l-8-4.5v-9z" />
      <path d="M12 8l4 2.3v4.4L12 17l-4-2.3v-4.4z" fill="currentColor" />
    </>
  ),
  fWeld: (
    <>
      <circle cx="8" cy="12" r="3.5" />
      <circle cx="16" cy="12" r="3.5" />
      <path d="M11.5 12h1" />
    </>
  ),
  fCrease: <path d="M3 18l9-12 9 12" />,
  fUncrease: <path d="M3 18c3-12 15-12 18 0" />,
  fFlatten: (
    <>
      <Dashed d="M4 14c3-7 13-7 16 0" />
      <path d="M3 18h18M12 5v6M9.5 8.5L12 11l2.5-2.5" />
    </>
  ),
  fSymmetry: (
    <>
      <Dashed d="M12 3v18" />
      <path d="M8 6H5v12h3M16 6h3v12h-3" />
    </>
  ),
  fNoSymmetry: (
    <>
      <Dashed d="M12 3v18" />
      <path d="M5 5l14 14" />
    </>
  ),
  fDisplay: (
    <>
      <Dashed d="M4 4h16v16H4z" />
      <circle cx="12" cy="12" r="5" />
    </>
  ),
  fFinish: (
    <>
      <path d="M3 18c0-7 4-12 9-12s9 5 9 12z" />
      <path d="M9 13l2.5 2.5L16 11" />
    </>
  ),
};
