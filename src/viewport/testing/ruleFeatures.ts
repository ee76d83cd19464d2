// Draft and sketch records for the tests of the picking rules and the tool card, each with the
// fields its kind needs and nothing the test does not read.
import { emptySketch, type FeatureOf, type GeomOut, type PlaneDef, type RegionOut, type V3 } from '../../model/types';

const XY: PlaneDef = { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] };

/** A square region with corners (x0, y0) and (x0 + 2, y0 + 2). */
export const square = (x0: number, y0: number): RegionOut => ({
  loops: [],
  poly: [
    [x0, y0],
    [x0 + 2, y0],
    [x0 + 2, y0 + 2],
    [x0, y0 + 2],
  ],
});

export function sketchOf(
  id: string,
  geom: GeomOut[] = [],
  regions: RegionOut[] = [square(0, 0)],
  plane: PlaneDef = XY,
): FeatureOf<'sketch'> {
  return { id, name: id, type: 'sketch', plane, sketch: emptySketch(), geom, regions };
}

export const line = (id: string, a: [number, number], b: [number, number], extra: Partial<GeomOut> = {}): GeomOut => ({
  id,
  k: 'line',
  a,
  b,
  ...extra,
});

export const extrude = (patch: Partial<FeatureOf<'extrude'>> = {}): FeatureOf<'extrude'> => ({
  id: 'fx',
  name: 'Extrusion1',
  type: 'extrude',
  sketch: 's1',
  regions: [0],
  distance: 10,
  distance2: 10,
  direction: 'one',
  through: false,
  reverse: false,
  operation: 'new',
  ...patch,
});

export const revolve = (patch: Partial<FeatureOf<'revolve'>> = {}): FeatureOf<'revolve'> => ({
  id: 'fr',
  name: 'Revolution1',
  type: 'revolve',
  sketch: 's1',
  regions: [0],
  axis: 'a1',
  angle: 360,
  reverse: false,
  operation: 'new',
  ...patch,
});

export const fillet = (edges: FeatureOf<'fillet'>['edges'] = []): FeatureOf<'fillet'> => ({
  id: 'ff',
  name: 'Fillet1',
  type: 'fillet',
  edges,
  radius: 1,
});

export const draftFeature = (patch: Partial<FeatureOf<'draft'>> = {}): FeatureOf<'draft'> => ({
  id: 'fd',
  name: 'Face Draft1',
  type: 'draft',
  faces: [],
  pull: [0, 0, 1],
  angle: 3,
  fixedOrigin: [0, 0, 0],
  fixedNormal: [0, 0, 1],
  ...patch,
});

export const hole = (patch: Partial<FeatureOf<'hole'>> = {}): FeatureOf<'hole'> => ({
  id: 'fh',
  name: 'Hole1',
  type: 'hole',
  body: 0,
  positions: [],
  normal: [0, 0, 1],
  diameter: 5,
  depth: 10,
  through: false,
  holeType: 'simple',
  cbDiameter: 9,
  cbDepth: 3,
  csDiameter: 9,
  csAngle: 90,
  drillPoint: true,
  ...patch,
});

export const workAxis = (patch: Partial<FeatureOf<'workAxis'>> = {}): FeatureOf<'workAxis'> => ({
  id: 'fa',
  name: 'Work Axis1',
  type: 'workAxis',
  origin: [0, 0, 0],
  dir: [0, 0, 1],
  refs: [],
  ...patch,
});

export const workPlane = (patch: Partial<FeatureOf<'workPlane'>> = {}): FeatureOf<'workPlane'> => ({
  id: 'fw',
  name: 'Work Plane1',
  type: 'workPlane',
  base: XY,
  offset: 0,
  plane: XY,
  ...patch,
});

export const moveBody = (patch: Partial<FeatureOf<'moveBody'>> = {}): FeatureOf<'moveBody'> => ({
  id: 'fm',
  name: 'Move Bodies1',
  type: 'moveBody',
  body: 0,
  translate: [0, 0, 0],
  rotateAxis: [0, 0, 1],
  rotateOrigin: [0, 0, 0],
  angle: 0,
  copy: false,
  ...patch,
});

export const thread = (patch: Partial<FeatureOf<'thread'>> = {}): FeatureOf<'thread'> => ({
  id: 'ft',
  name: 'Thread1',
  type: 'thread',
  body: 0,
  origin: [0, 0, 0],
  axis: [0, 0, 1],
  radius: 0,
  pitch: 1,
  length: 10,
  external: true,
  modeled: false,
  designation: '',
  ...patch,
});

export const sketch3d = (points: V3[]): FeatureOf<'sketch3d'> => ({
  id: 'k1',
  name: '3D Sketch1',
  type: 'sketch3d',
  points,
});
