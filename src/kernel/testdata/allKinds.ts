// A part with one feature of every kind, in the form the workbench holds it, for the kernel
// document's golden file: the service's reader reads that file, so both sides agree on every
// kind's fields. Each record is checked against its kind's record type, so the workbench's types
// and the service's reader meet here. The values are arbitrary but valid; they are not a
// buildable model.
import type { Feature, FeatureType, PlaneDef } from '../../model/types';

const plane: PlaneDef = { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] };

export const ALL_KINDS: Feature[] = [
  {
    id: 's1', name: 'Sketch1', type: 'sketch', plane: { origin: [0, 0, 5], xDir: [1, 0, 0], normal: [0, 0, 1] },
    attach: { point: [1, 2, 5], normal: [0, 0, 1] }, hidden: false,
    sketch: {
      points: [{ id: 'o', x: 0, y: 0, fixed: true }, { id: 'p1', x: 10, y: 0 }, { id: 'p2', x: 10, y: 10 }],
      entities: [
        { id: 'l1', kind: 'line', p1: 'o', p2: 'p1', srcM: { el: 'edge', body: 0, p: [5, 0, 5], d: [1, 0, 0], at: 'mid' } },
        { id: 'l2', kind: 'line', p1: 'p1', p2: 'p2', construction: true },
        { id: 'pt1', kind: 'point', p: 'p2', center: true, srcM: { el: 'vertex', body: 0, p: [10, 10, 5] } },
      ],
      constraints: [{ id: 'c1', kind: 'distance', refs: ['l2'], value: 10, name: 'd0', expr: '5*2' }],
    },
    geom: [
      { id: 'l1', k: 'line', a: [0, 0], b: [10, 0], construction: false },
      { id: 'l2', k: 'line', a: [10, 0], b: [10, 10], construction: true, axis: true },
      { id: 'a1', k: 'arc', c: [0, 0], a: [10, 0], b: [0, 10], r: 10, construction: false },
      { id: 'c1', k: 'circle', c: [3, 3], r: 1.5, construction: false },
      { id: 'e1', k: 'ellipse', c: [0, 0], r: 4, r2: 2, rot: 0.5, construction: false },
      { id: 'sp1', k: 'spline', pts: [[0, 0], [1, 2], [3, 1]], poles: [[0, 0], [0.3, 0.7], [0.7, 1.3], [1, 2]], construction: false },
      { id: 'pt1', k: 'point', a: [10, 10], center: true, construction: false },
      { id: 't1', k: 'text', a: [2, 2], r: 5, text: 'A', construction: false },
    ],
    regions: [{
      loops: [
        [
          { k: 'line', a: [0, 0], b: [10, 0] },
          { k: 'arc', a: [10, 0], b: [0, 10], m: [7.0710678118654755, 7.0710678118654755] },
          { k: 'line', a: [0, 10], b: [0, 0] },
        ],
        [{ k: 'circle', c: [3, 3], r: 1.5 }],
        [{ k: 'ellipse', c: [5, 5], r: 1, r2: 0.5, rot: 0 }],
        [{ k: 'spline', pts: [[6, 2], [7, 3], [6, 2]] }],
      ],
      area: 60.1, poly: [[0, 0], [10, 0], [0, 10]], holes: [[[3, 4.5], [1.5, 3], [3, 1.5]]], island: false,
    }],
  },
  {
    id: 's2', name: 'Sketch2', type: 'sketch', plane, onPlane: 'wp1',
    sketch: { points: [{ id: 'o', x: 0, y: 0, fixed: true }], entities: [], constraints: [] }, geom: [], regions: [],
  },
  {
    id: 'k1', name: '3DSketch1', type: 'sketch3d', points: [[0, 0, 0], [0, 0, 10], [10, 0, 10]],
    constraints: [{ id: 'c31', kind: 'axisZ', a: 0 }, { id: 'c32', kind: 'length', a: 1, value: 10 }],
  },
  { id: 'f1', name: 'Extrusion1', type: 'extrude', sketch: 's1', regions: [0], distance: 10, distance2: 0, direction: 'two', through: false, reverse: true, operation: 'new', taper: -2.5, surface: false, curves: [] },
  { id: 'f2', name: 'Revolution1', type: 'revolve', sketch: 's1', regions: [], axis: 'l2', angle: 270, reverse: false, operation: 'join', surface: true, curves: ['l1', 'a1'] },
  { id: 'f3', name: 'Loft1', type: 'loft', sections: [{ sketch: 's1', region: 0 }, { sketch: 's2', region: 1 }], ruled: true, operation: 'cut', surface: false },
  { id: 'f4', name: 'Sweep1', type: 'sweep', sketch: 's1', regions: [0], path: { sketch: 'k1', geom: [] }, operation: 'intersect', body: 1 },
  { id: 'f5', name: 'Patch1', type: 'patch', sketch: 's1', regions: [0] },
  { id: 'f6', name: 'Stitch1', type: 'stitch', bodies: [0, 1], tolerance: 0.05 },
  { id: 'f7', name: 'Pipe1', type: 'pipe', path: { sketch: 's1', geom: ['l1', 'a1'] }, diameter: 8, thickness: 1, operation: 'new' },
  { id: 'f8', name: 'Coil1', type: 'coil', sketch: 's1', regions: [0], axis: 'l2', pitch: 4, turns: 3.5, clockwise: true, reverse: false, operation: 'join' },
  { id: 'f9', name: 'Rib1', type: 'rib', body: 0, path: { sketch: 's1', geom: ['l1'] }, thickness: 3 },
  { id: 'f10', name: 'Emboss1', type: 'emboss', sketch: 's1', regions: [], depth: 0.5, engrave: true, reverse: false },
  { id: 'f11', name: 'Derived Part', type: 'derive', path: '/home/u/base.plovex' },
  { id: 'f12', name: 'Fillet1', type: 'fillet', edges: [{ body: 0, p: [1, 2, 3], d: [0, 0, 1] }, { body: 1, p: [0.1, 0.2, 0.3] }], radius: 2 },
  { id: 'f13', name: 'Chamfer1', type: 'chamfer', edges: [{ body: 0, p: [10, 0, 0] }], distance: 1 },
  { id: 'f14', name: 'Shell1', type: 'shell', faces: [{ body: 0, p: [5, 5, 10], d: [0, 0, 1] }], thickness: 1.5 },
  { id: 'f15', name: 'FaceDraft1', type: 'draft', faces: [{ body: 0, p: [0, 5, 5] }], pull: [0, 1, 0], angle: 3, fixedOrigin: [0, 0, 0], fixedNormal: [0, 1, 0] },
  {
    id: 'f16', name: 'Thread1', type: 'thread', body: 0, origin: [0, 0, 0], axis: [0, 0, 1], radius: 4, pitch: 1.25, length: 12,
    external: true, modeled: false, designation: 'M8x1.25-6g', standard: 'iso', size: 'M8', series: 'Coarse', cls: '6g',
  },
  { id: 'f17', name: 'Split1', type: 'split', body: 0, origin: [0, 0, 2], normal: [0, 0, 1], keep: 'positive' },
  { id: 'f18', name: 'Combine1', type: 'combine', base: 0, tools: [1, 2], operation: 'cut', keepTools: true },
  { id: 'f19', name: 'MoveBodies1', type: 'moveBody', body: 1, translate: [10, 0, 0], rotateAxis: [0, 0, 1], rotateOrigin: [0, 0, 0], angle: 45, copy: true },
  { id: 'f20', name: 'Thicken/Offset1', type: 'thicken', faces: [], body: 0, distance: -1, mode: 'body' },
  { id: 'f21', name: 'DeleteFace1', type: 'deleteFace', faces: [{ body: 0, p: [1, 1, 1], d: [1, 0, 0] }] },
  {
    id: 'f22', name: 'Hole1', type: 'hole', body: 0, sketch: 's1', positions: [], normal: [0, 0, 1], diameter: 6.8, depth: 15, through: false,
    holeType: 'counterbore', cbDiameter: 11, cbDepth: 6.4, csDiameter: 13, csAngle: 90, drillPoint: true,
    tap: { length: 10, modeled: true, standard: 'iso', size: 'M8', series: 'Coarse', cls: '6H', designation: 'M8x1.25-6H', pitch: 1.25, major: 8 },
  },
  { id: 'f23', name: 'Mirror1', type: 'mirror', body: 0, origin: [0, 0, 0], normal: [1, 0, 0], merge: false, features: ['f1', 'f2'] },
  { id: 'f24', name: 'RectangularPattern1', type: 'patternRect', body: 0, features: ['f1'], dir1: [1, 0, 0], count1: 3, spacing1: 20, dir2: [0, 0, -1], count2: 2, spacing2: 15 },
  { id: 'f25', name: 'CircularPattern1', type: 'patternCirc', body: 0, features: [], origin: [0, 0, 0], axis: [0, 1, 0], count: 6, angle: 360 },
  { id: 'f26', name: 'SketchDrivenPattern1', type: 'patternSketch', body: 0, features: ['f22'], sketch: 's1' },
  { id: 'f27', name: 'bracket.step', type: 'import', path: '/home/u/bracket.step' },
  { id: 'f28', name: 'MeshtoSolid1', type: 'meshSolid', mesh: 'm1' },
  {
    id: 'f29', name: 'Form1', type: 'form', verts: [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]],
    faces: [[0, 2, 1], [0, 1, 3], [0, 3, 2], [1, 2, 3]], creases: [[0, 1]],
    frame: plane, symmetry: { mirror: [true, false, false], circular: 4 },
  },
  { id: 'f30', name: 'Face1', type: 'smFace', sketch: 's1', regions: [0], thickness: 2, bendRadius: 2, kFactor: 0.44, reverse: false },
  { id: 'f31', name: 'Flange1', type: 'smFlange', edge: { body: 0, p: [5, 0, 2], d: [1, 0, 0] }, angle: 90, length: 20, bendRadius: 0.5, hem: true },
  { id: 'f32', name: 'ContourFlange1', type: 'smContour', path: { sketch: 's1', geom: [] }, width: 50, thickness: 2, bendRadius: 2, kFactor: 0.44, flip: true },
  {
    id: 'f33', name: 'LoftedFlange1', type: 'smLoft', path: { sketch: 's1', geom: ['l1'] }, path2: { sketch: 's2', geom: [] },
    mids: [{ sketch: 's1', geom: ['a1'] }], thickness: 1, flip: false, rail: 2,
  },
  { id: 'f34', name: 'Cut1', type: 'smCut', sketch: 's1', regions: [0] },
  {
    id: 'wp1', name: 'WorkPlane1', type: 'workPlane', method: 'angle', base: plane, offset: 0, angle: 30,
    axis: { origin: [0, 0, 0], dir: [1, 0, 0] }, plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, -0.5, 0.8660254037844387] },
    baseSrc: { el: 'face', body: 0, p: [1, 1, 0], d: [0, 0, 1] }, axisSrc: { el: 'sketchLine', sketch: 's1', geom: 'l1' }, hidden: true,
  },
  {
    id: 'wa1', name: 'WorkAxis1', type: 'workAxis', origin: [0, 0, 0], dir: [0, 0, 1],
    refs: [
      { kind: 'line', origin: [0, 0, 0], dir: [0, 0, 1], what: 'on edge', src: { el: 'edge', body: 0, p: [0, 0, 3], d: [0, 0, 1] } },
      { kind: 'point', p: [0, 0, 0], src: { el: 'sk3', sketch: 'k1', vertex: 0 } },
      { kind: 'plane', plane, at: [0, 0, 0] },
    ],
  },
  { id: 'wpt1', name: 'WorkPoint1', type: 'workPoint', point: [1, 2, 3], hidden: false },
  { id: 'u1', name: 'UCS1', type: 'ucs', origin: [0, 0, 0], xDir: [1, 0, 0], yDir: [0, 1, 0] },
];

/** The kinds the fixture covers, in its order (each once). */
export const FIXTURE_KINDS: FeatureType[] = [...new Set(ALL_KINDS.map((f) => f.type))];
