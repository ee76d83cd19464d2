// What each tool does and how to use it, for the tooltip cards of the ribbon and the sketch tab.
// Keys are command kinds and sketch tool names (without the "sk-" of a sketch tool's tooltip key).
// Other environments add their own entries at start-up (`addToolTexts`).

export interface ToolText {
  what: string;
  how?: string;
}

export const TOOL_INFO: Record<string, ToolText> = {
  extrude: {
    what: 'Pushes a closed sketch profile straight out into a solid - or cuts it into one.',
    how: 'Click the profile area(s) to extrude · set the distance or drag the arrow · choose Join / Cut / Intersect.',
  },
  revolve: {
    what: 'Spins a sketch profile around an axis to make a round part (shafts, bowls, wheels).',
    how: 'Click the profile, then the axis line · set the angle (360° = full turn).',
  },
  loft: {
    what: 'Blends a smooth solid between two or more profiles of different shape or size, e.g. a square into a circle.',
    how: 'Click the profiles in order (each on its own sketch / plane) · the preview shows the blended shape.',
  },
  pipe: {
    what: 'A round tube (or a solid rod) along a path - handrails, frames, piping, cable runs.',
    how: 'Click the path curves in a sketch, or choose a 3D sketch. Set the outer diameter and the wall (0 = solid). 3D sketch bends are rounded like a bent tube.',
  },
  sweep: {
    what: 'Moves a profile along a path curve to make pipes, rails and handles.',
    how: 'Click the profile, then the path (sketch line / 3D sketch).',
  },
  coil: {
    what: 'Sweeps a profile along a helix: springs, threads, spirals.',
    how: 'Click the profile and the axis · set pitch and number of turns.',
  },
  rib: {
    what: 'Makes a thin stiffening wall from an open sketch line up to the part.',
    how: 'Click the sketch line · set thickness and direction.',
  },
  emboss: {
    what: 'Raises or engraves a sketch (text, logo) on a face.',
    how: 'Click the profile · choose emboss (raise) or engrave (cut) and depth.',
  },
  derive: { what: 'Copies another part file into this part as a base body.' },
  hole: {
    what: 'Drilled, counterbored, countersunk or threaded holes at sketch points.',
    how: 'Click a face or sketch points for the hole centres · pick the type and size.',
  },
  fillet: { what: 'Rounds sharp edges with a radius.', how: 'Click the edges to round · set the radius.' },
  chamfer: { what: 'Cuts sharp edges off at an angle (bevel).', how: 'Click the edges · set the distance.' },
  shell: {
    what: 'Hollows the solid out, leaving walls of a set thickness.',
    how: 'Click the face(s) to remove (opening) · set wall thickness.',
  },
  draft: {
    what: 'Tilts faces by an angle so a part can be released from a mould.',
    how: 'Click the fixed plane, then the faces to tilt · set the angle.',
  },
  thread: { what: 'Adds a cosmetic thread to a cylinder or hole.', how: 'Click a cylindrical face.' },
  split: {
    what: '3D: cuts a body or faces in two with a plane. In a sketch: splits a curve where it crosses another.',
    how: 'Click the splitting plane, then the body.',
  },
  combine: {
    what: 'Joins, cuts or intersects separate bodies.',
    how: 'Click the base body, then the tool body · choose Join / Cut / Intersect.',
  },
  moveBody: { what: 'Moves or rotates a whole body directly.' },
  thicken: { what: 'Gives faces a thickness (or offsets them).', how: 'Click the faces · set the distance.' },
  form: {
    what: 'Free-form modelling (T-spline style): start from a box, plane, cylinder, sphere, torus or quadball and push and pull its control cage into a smooth shape.',
    how: 'Pick a shape · click vertices / edges / faces and drag the manipulator · Alt + drag extrudes · Finish Form makes the smooth body (closed = solid).',
  },
  deleteFace: { what: 'Removes faces from the model and heals the gap.', how: 'Click the faces to delete.' },
  mirror: {
    what: 'Copies features or bodies to the other side of a plane.',
    how: 'Click the features / body · then the mirror plane.',
  },
  patternRect: {
    what: 'Copies features in rows and columns (a grid), e.g. holes in a plate.',
    how: 'Click the features to copy · pick direction 1 (edge or axis) · set count and spacing · optional direction 2.',
  },
  patternCirc: {
    what: 'Copies features around an axis, e.g. bolt holes on a flange.',
    how: 'Click the features · pick the rotation axis · set count and total angle.',
  },
  patternSketch: {
    what: 'Copies a feature to every point of a sketch.',
    how: 'Click the feature · then the sketch whose points are the copy locations.',
  },
  workPlane: {
    what: 'A construction plane to sketch on: offset from a face/plane, at an angle around an edge, or through 3 points.',
    how: 'Click a face or plane and drag it out (the distance shows) · or click an edge / sketch line and type the angle · or 3 Points.',
  },
  workAxis: { what: 'A construction axis for revolves, patterns and constraints.' },
  workPoint: { what: 'A construction point in space.' },
  ucs: { what: 'A user coordinate system (origin + X/Y directions).' },
  sketch3d: {
    what: 'Draws a 3D polyline through points in space or on the model - used as sweep paths.',
    how: 'Click points on the model or in space · rotate the view to move along another plane · Enter finishes.',
  },
  smFace: { what: 'Turns a closed sketch into a flat sheet-metal plate.', how: 'Click the profile area(s).' },
  smFlange: {
    what: 'Bends a new plate up from an edge of the sheet.',
    how: 'Click a plate edge · set height, angle and bend radius.',
  },
  smContour: {
    what: 'Bends sheet along an open sketch line (like a folded profile).',
    how: 'Click the open sketch line(s).',
  },
  smLoft: {
    what: 'A curved plate stretched between two (or more) rail curves - developable for the flat pattern.',
    how: 'Click rail 1 · then rail 2 · optional middle rails.',
  },
  smCut: { what: 'Cuts a sketch profile through the sheet.', how: 'Click the profile.' },
  line: { what: 'Draws connected straight lines. Drag from the end of a line to make a tangent arc.' },
  rect: { what: 'Rectangle from two opposite corners (click-click or press-drag).' },
  rect3: { what: 'Rectangle from three points (rotated rectangles).' },
  rectCenter: { what: 'Rectangle from its centre and a corner.' },
  circle: { what: 'Circle from a centre point and a radius (click-click or press-drag).' },
  circleTangent: { what: 'Circle tangent to three lines.' },
  ellipse: { what: 'Ellipse from centre, first axis and second axis.' },
  arc: {
    what: 'Arc through three points (start, end, a point on the arc). Started on the end of a line or arc it continues smoothly (tangent) - then just click the end. Hold Ctrl / Cmd for a free arc.',
  },
  arcCenter: { what: 'Arc from centre, start and end point.' },
  arcTangent: { what: 'Arc that continues tangent from the end of a line.' },
  slot: { what: 'Slot (oblong hole) from two centres and a width.' },
  spline: { what: 'Smooth free-form curve through clicked points. Enter finishes.' },
  point: { what: 'Sketch point - used as hole centres and for sketch-driven patterns.' },
  sketchFillet: { what: 'Rounds the corner between two sketch lines.' },
  sketchChamfer: {
    what: 'Cuts the corner between two sketch lines with a straight edge. Click the corner, type the distance (leave Distance 2 empty for 45°, or type a second distance - the first goes along the line nearest your click).',
  },
  text: { what: 'Text in the sketch (can be extruded or embossed).' },
  project: { what: 'Copies model edges into the sketch so you can draw against them.' },
  move: { what: 'Moves selected sketch geometry.' },
  copy: { what: 'Copies selected sketch geometry.' },
  rotate: { what: 'Rotates selected sketch geometry around a point.' },
  trim: { what: 'Removes the piece of a curve between intersections (click the piece).' },
  extend: { what: 'Extends a curve to the next curve it meets.' },
  scale: { what: 'Scales selected sketch geometry.' },
  stretch: { what: 'Stretches selected geometry by moving some of its points.' },
  offset: { what: 'Copies a curve chain at a fixed distance.' },
  skPatternRect: { what: 'Copies sketch geometry in rows and columns.' },
  skPatternCirc: { what: 'Copies sketch geometry around a centre point.' },
  skMirror: { what: 'Mirrors sketch geometry across a line.' },
  dimension: { what: 'Adds a size: click a line (or two items), click to place, type the value.' },
  driven: { what: 'Toggles a dimension between driving (sets the size) and driven (only shows it).' },
  measure: { what: 'Measures lengths, radii, distances and angles without adding dimensions.' },
  coincident: { what: 'Makes two points meet, or puts a point on a curve.' },
  collinear: { what: 'Puts two lines on the same infinite line.' },
  concentric: { what: 'Gives two circles / arcs the same centre.' },
  fix: { what: 'Locks a point or curve in place.' },
  parallel: { what: 'Makes two lines parallel.' },
  perpendicular: { what: 'Makes two lines meet at 90°.' },
  horizontal: { what: 'Makes a line (or two points) horizontal.' },
  vertical: { what: 'Makes a line (or two points) vertical.' },
  tangent: { what: 'Makes a line and a circle / arc touch smoothly.' },
  smooth: { what: 'Curvature-continuous (G2) join between a spline and another curve.' },
  symmetric: { what: 'Mirrors two points / lines about a line.' },
  equal: { what: 'Gives two lines the same length, or two circles the same radius.' },
  midpoint: { what: 'Puts a point at the middle of a line.' },
};

/** Adds tooltip texts to the table, never replacing an entry; gives back their removal. */
export function addToolTexts(tables: readonly Readonly<Record<string, ToolText>>[]): () => void {
  const added = tables.flatMap((t) => Object.keys(t).filter((k) => !(k in TOOL_INFO)));
  for (const t of tables) for (const [k, v] of Object.entries(t)) if (added.includes(k)) TOOL_INFO[k] = v;
  return () => added.forEach((k) => delete TOOL_INFO[k]);
}
