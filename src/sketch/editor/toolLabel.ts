// The names of the sketch tools as the workbench shows the active one; a tool without a name of
// its own shows its identifier with the first letter in upper case.
const TOOL_LABELS: Readonly<Record<string, string>> = {
  line: 'Line',
  circle: 'Center Point Circle',
  arc: 'Three Point Arc',
  arcCenter: 'Center Point Arc',
  rect: 'Two Point Rectangle',
  rectCenter: 'Center Rectangle',
  rect3: 'Three Point Rectangle',
  slot: 'Slot',
  spline: 'Spline',
  ellipse: 'Ellipse',
  point: 'Point',
  centerPoint: 'Center Point',
  dimension: 'Dimension',
  sketchFillet: 'Fillet',
  sketchChamfer: 'Chamfer',
  text: 'Text',
  move: 'Move',
  copy: 'Copy',
  rotate: 'Rotate',
  trim: 'Trim',
  extend: 'Extend',
  offset: 'Offset',
  centerline: 'Centerline',
};

export function toolLabel(tool: string): string {
  return Object.hasOwn(TOOL_LABELS, tool) ? TOOL_LABELS[tool] : tool.charAt(0).toUpperCase() + tool.slice(1);
}
