// The names of the workbench's icons: the built-in set and the form environment's family. The
// icon component draws by these names and every action names one of them, so
// this table is the one place an icon name is checked against.

// prettier-ignore
export const BASE_ICON_NAMES = [
  'sketch', 'line', 'rect', 'rectCenter', 'circle', 'arc', 'point', 'dimension', 'extrude', 'revolve',
  'loft', 'fillet', 'chamfer', 'hole', 'shell', 'mirror', 'patternRect', 'patternCirc', 'import', 'export',
  'new', 'open', 'save', 'undo', 'redo', 'eye', 'eyeOff', 'trash', 'check', 'x',
  'home', 'fit', 'cube', 'plane', 'body', 'warning', 'construction', 'sheet', 'drawing', 'mesh',
  'flip', 'help', 'fix', 'more', 'chevron', 'select', 'pan', 'zoom', 'orbit', 'plus',
  'minus', 'lookAt', 'workPlane', 'axis', 'workPoint', 'ucs', 'measure', 'render', 'studio', 'appearance',
  'material', 'lighting', 'file', 'first', 'prev', 'next', 'last', 'sweep', 'pipe', 'coil',
  'rib', 'emboss', 'derive', 'draft', 'thread', 'split', 'combine', 'thicken', 'deleteFace', 'direct',
  'convert', 'slot', 'spline', 'ellipse', 'sketchFillet', 'text', 'project', 'move', 'copy', 'rotate',
  'trim', 'extend', 'scale', 'stretch', 'offset', 'collinear', 'concentric', 'symmetric', 'smooth', 'centerline',
  'centerPoint', 'driven', 'arcCenter', 'shadedEdges', 'shaded', 'wireframe', 'ortho', 'perspective', 'grid', 'options',
  'props', 'analysis', 'cog', 'image', 'exit', 'flange', 'contour', 'hem', 'smCut', 'flat',
  'projected', 'print', 'refresh', 'repair', 'decimate', 'smoothMesh', 'fillHoles', 'skPatternRect', 'skPatternCirc', 'skMirror',
  'patternSketch', 'smLoft', 'coincident', 'parallel', 'perpendicular', 'horizontal', 'vertical', 'tangent', 'equal', 'midpoint',
  'autoConstrain', 'sun', 'moon', 'drive', 'showConstraints', 'component', 'newComponent', 'insertPart', 'joint', 'asBuilt',
  'ground', 'link', 'bom', 'interference', 'play', 'jRigid', 'jRevolute', 'jSlider', 'jCylindrical', 'jPinSlot',
  'jPlanar', 'jBall',
] as const;

/** The form environment's icons. */
// prettier-ignore
export const FORM_ICON_NAMES = [
  'form', 'fBox', 'fPlane', 'fCylinder', 'fSphere', 'fTorus', 'fQuadball', 'fFace', 'fEdit', 'fInsertEdge',
  'fSubdivide', 'fBridge', 'fFillHole', 'fWeld', 'fCrease', 'fUncrease', 'fFlatten', 'fSymmetry', 'fNoSymmetry', 'fDisplay',
  'fFinish',
] as const;

/** The names of every environment's icons but the form's. */
export type BaseIconName = (typeof BASE_ICON_NAMES)[number];

export type IconName = BaseIconName | (typeof FORM_ICON_NAMES)[number];

const KNOWN: ReadonlySet<string> = new Set<string>([...BASE_ICON_NAMES, ...FORM_ICON_NAMES]);

export function isIconName(name: string): name is IconName {
  return KNOWN.has(name);
}
