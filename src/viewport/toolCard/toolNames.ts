// The names and icons of the sketch tools as the tool card shows them. A tool without a name
// shows its id with a capital first letter; a tool without an icon of its own uses its id.

export const TOOL_NAME: Readonly<Record<string, string>> = {
  select: 'Select',
  line: 'Line',
  centerline: 'Centerline',
  rect: 'Rectangle',
  rectCenter: 'Center Rectangle',
  rect3: '3-Point Rectangle',
  circle: 'Circle',
  circleTangent: 'Tangent Circle',
  ellipse: 'Ellipse',
  arc: '3-Point Arc',
  arcCenter: 'Center Arc',
  arcTangent: 'Tangent Arc',
  slot: 'Slot',
  spline: 'Spline',
  point: 'Point',
  centerPoint: 'Center Point',
  sketchFillet: 'Fillet',
  sketchChamfer: 'Chamfer',
  text: 'Text',
  project: 'Project Geometry',
  move: 'Move',
  copy: 'Copy',
  rotate: 'Rotate',
  trim: 'Trim',
  extend: 'Extend',
  split: 'Split',
  scale: 'Scale',
  stretch: 'Stretch',
  offset: 'Offset',
  skPatternRect: 'Rectangular Pattern',
  skPatternCirc: 'Circular Pattern',
  skMirror: 'Mirror',
  dimension: 'Dimension',
  driven: 'Driven Dimension',
  smooth: 'Smooth (G2)',
  measure: 'Measure',
};

const TOOL_ICON: Readonly<Record<string, string>> = {
  rect3: 'rect',
  circleTangent: 'circle',
  arcTangent: 'arc',
  sketchChamfer: 'chamfer',
  skPatternRect: 'patternRect',
  skPatternCirc: 'patternCirc',
  skMirror: 'mirror',
};

export function toolName(tool: string): string {
  return Object.hasOwn(TOOL_NAME, tool) ? TOOL_NAME[tool] : tool.charAt(0).toUpperCase() + tool.slice(1);
}

export function toolIcon(tool: string): string {
  return Object.hasOwn(TOOL_ICON, tool) ? TOOL_ICON[tool] : tool;
}
