// Small example parts for the solid tools' tooltip pictures: each a list of features before the tool
// and after it, rebuilt by the modelling service. Sketches are given as points and lines (or circles,
// arcs, point marks and texts) and finished in the page by the sketch core; a sketch with
// `projectEdges` gets that body's edges in its plane projected by the sketch editor's projection.
// `extent` lists further points the camera frames besides the bodies (work geometry, paths).

const plate = {
  id: 's1',
  name: 'Sketch1',
  type: 'sketch',
  plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
  points: [
    ['p1', 0, 0],
    ['p2', 40, 0],
    ['p3', 40, 25],
    ['p4', 0, 25],
  ],
  lines: [
    ['l1', 'p1', 'p2'],
    ['l2', 'p2', 'p3'],
    ['l3', 'p3', 'p4'],
    ['l4', 'p4', 'p1'],
  ],
  circles: [],
};

/** The plate's sketch extruded 10 mm as a new body. */
const block = {
  id: 'e1',
  name: 'Extrusion1',
  type: 'extrude',
  sketch: 's1',
  regions: [0],
  distance: 10,
  distance2: 0,
  direction: 'one',
  through: false,
  reverse: false,
  operation: 'new',
};

/** A Ø24 round sketch on the block's far corner, extruded 16 mm as a second body. */
const disc = { ...plate, id: 's2', name: 'Sketch2', points: [['c', 40, 25]], lines: [], circles: [['k1', 'c', 12]] };
const post = { ...block, id: 'e2', name: 'Extrusion2', sketch: 's2', distance: 16 };
const onBlock = (a, extra) => ({
  a: [plate, block],
  b: [plate, block, { id: 't1', name: `${a}1`, type: a, ...extra }],
});
const at = (p) => ({ body: 0, p });
const verticalEdges = [at([0, 0, 5]), at([40, 0, 5]), at([40, 25, 5]), at([0, 25, 5])];
const topEdges = [at([20, 0, 10]), at([40, 12.5, 10]), at([20, 25, 10]), at([0, 12.5, 10])];
const sideFaces = [at([20, 0, 5]), at([40, 12.5, 5]), at([20, 25, 5]), at([0, 12.5, 5])];
/** The block with its four upright edges rounded. */
const rounded = { id: 'f1', name: 'Fillet1', type: 'fillet', edges: verticalEdges, radius: 6 };

const XY = (z = 0) => ({ origin: [0, 0, z], xDir: [1, 0, 0], normal: [0, 0, 1] });
/**
 * The upright plane through the middle of the block's top face, turned to face the home view so a
 * sketch on it shows open; sketch (u, v) at (20 - 0.6 u, 12.5 + 0.8 u, v), the line u = 0 the
 * face's upright centreline.
 */
const ACROSS_BLOCK = { origin: [20, 12.5, 0], xDir: [-0.6, 0.8, 0], normal: [0.8, 0.6, 0] };
const sketchOn = (id, plane, parts) => ({
  id,
  name: id,
  type: 'sketch',
  plane,
  points: [],
  lines: [],
  circles: [],
  ...parts,
});
/** The points and lines of a closed polygon, ids from `p`. */
const polygon = (p, corners) => ({
  points: corners.map(([x, y], i) => [`${p}${i}`, x, y]),
  lines: corners.map((_, i) => [`${p}l${i}`, `${p}${i}`, `${p}${(i + 1) % corners.length}`]),
});
const extrusion = (id, sketch, distance, operation = 'new') => ({
  ...block,
  id,
  name: id,
  sketch,
  regions: [],
  distance,
  operation,
});
const feature = (id, type, fields) => ({ id, name: id, type, ...fields });

/** A Ø20 rod 30 long standing on the origin. */
const rodSketch = sketchOn('rs', XY(), { points: [['c', 0, 0]], circles: [['k', 'c', 10]] });
const rod = extrusion('re', 'rs', 30);

/** A Ø14 round sketched on the block's top face, in its middle. */
const boss = sketchOn('bo', XY(10), { points: [['c', 20, 12.5]], circles: [['k', 'c', 7]] });

/**
 * A stepped section standing on the block's top face, 3 from the face's upright centreline: turned
 * about it, a flanged sleeve on the block.
 */
const sleeveSection = polygon('s', [
  [3, 10],
  [10, 10],
  [10, 14],
  [7, 14],
  [7, 26],
  [3, 26],
]);
const sleeve = sketchOn('sg', ACROSS_BLOCK, {
  points: [...sleeveSection.points, ['a0', 0, 10], ['a1', 0, 30]],
  lines: [...sleeveSection.lines, ['ax', 'a0', 'a1', true]],
});

/** A rectangle on the block's top face and a Ø12 round 20 above it, lofted into a neck. */
const loftBase = sketchOn(
  'lb',
  XY(10),
  polygon('b', [
    [8, 4],
    [32, 4],
    [32, 21],
    [8, 21],
  ]),
);
const loftTop = sketchOn('lt', XY(30), { points: [['c', 20, 12.5]], circles: [['k', 'c', 6]] });

/** A square on the block's top face and an arch from it back to the face: a handle. */
const sweepProfile = sketchOn(
  'sp',
  XY(10),
  polygon('q', [
    [23, 1.5],
    [29, 1.5],
    [29, 7.5],
    [23, 7.5],
  ]),
);
const sweepPath = sketchOn('sw', ACROSS_BLOCK, {
  points: [
    ['s', -10, 10],
    ['c', 0, 10],
    ['e', 10, 10],
  ],
  arcs: [['a', 'c', 'e', 's']],
});

/** A Ø5 wire section dipping 0.5 into the block's top face, 8 from the face's upright centreline. */
const coilSketch = sketchOn('cs', ACROSS_BLOCK, {
  points: [
    ['w', 8, 12],
    ['a0', 0, 10],
    ['a1', 0, 40],
  ],
  circles: [['k', 'w', 2.5]],
  lines: [['ax', 'a0', 'a1', true]],
});

/** An L bracket 20 deep: a foot along x and a wall up z, 5 thick; and a brace line across its inside. */
const bracketSketch = sketchOn(
  'bs',
  { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 1, 0] },
  polygon('b', [
    [0, 0],
    [40, 0],
    [40, -5],
    [5, -5],
    [5, -40],
    [0, -40],
  ]),
);
const bracket = extrusion('be', 'bs', 20);
const braceSketch = sketchOn(
  'rb',
  { origin: [0, 10, 0], xDir: [1, 0, 0], normal: [0, 1, 0] },
  {
    points: [
      ['p', 5, -32],
      ['q', 32, -5],
    ],
    lines: [['l', 'p', 'q']],
  },
);

const label = sketchOn('tx', XY(10), { points: [['t', 5, 6]], texts: [['x', 't', 'PX', 14]] });

/** A plate 60 × 30 × 6 with one Ø6 hole, and the points its copies go to. */
const longPlate = sketchOn(
  'lp',
  XY(),
  polygon('c', [
    [0, 0],
    [60, 0],
    [60, 30],
    [0, 30],
  ]),
);
const longBlock = extrusion('le', 'lp', 6);
const drilled = feature('h1', 'hole', {
  body: 0,
  positions: [[10, 10, 6]],
  normal: [0, 0, 1],
  diameter: 6,
  depth: 6,
  through: true,
  holeType: 'simple',
  cbDiameter: 10,
  cbDepth: 2,
  csDiameter: 10,
  csAngle: 90,
  drillPoint: false,
});
const holePoints = sketchOn('hp', XY(6), {
  points: [
    ['a', 10, 10],
    ['b', 30, 10],
    ['c', 50, 10],
    ['d', 20, 20],
    ['e', 40, 20],
  ],
  marks: ['a', 'b', 'c', 'd', 'e'].map((p) => [`m${p}`, p]),
});

/** The block with a Ø12 hole through its middle. */
const bored = [
  plate,
  { ...block, distance: 6 },
  { ...drilled, id: 'h2', name: 'h2', positions: [[20, 12.5, 6]], diameter: 12 },
];

/** The plate's sketch made a sheet-metal Face 2 thick (bend radius 2, K-factor 0.44). */
const sheetFace = (id, sketch) =>
  feature(id, 'smFace', { sketch, regions: [], thickness: 2, bendRadius: 2, kFactor: 0.44, reverse: false });
const sheetPlate = [plate, sheetFace('sf', 's1')];
/** A tab 20 × 15 sketched against the plate's far edge. */
const tabSketch = sketchOn(
  'ts',
  XY(),
  polygon('t', [
    [10, 25],
    [30, 25],
    [30, 40],
    [10, 40],
  ]),
);
/** An L of two lines 20 and 25 long standing on the plane y = 40, for a contour flange 20 wide. */
const contourSketch = sketchOn(
  'cs',
  { origin: [0, 40, 0], xDir: [1, 0, 0], normal: [0, -1, 0] },
  {
    points: [
      ['a', 0, 0],
      ['b', 25, 0],
      ['c', 25, 20],
    ],
    lines: [
      ['l1', 'a', 'b'],
      ['l2', 'b', 'c'],
    ],
  },
);
/** Two rails beyond the plate: a line on the ground and an arc 16 above it, for a lofted flange. */
const lowRail = sketchOn('r1', XY(), {
  points: [
    ['a', 0, 35],
    ['b', 40, 35],
  ],
  lines: [['l', 'a', 'b']],
});
const highRail = sketchOn('r2', XY(16), {
  points: [
    ['s', 0, 50],
    ['c', 20, 40],
    ['e', 40, 50],
  ],
  arcs: [['k', 'c', 'e', 's']],
});
/** Two Ø8 rounds on the plate's top face, for a cut. */
const cutSketch = sketchOn('cc', XY(2), {
  points: [
    ['c1', 12, 12.5],
    ['c2', 28, 12.5],
  ],
  circles: [
    ['k1', 'c1', 4],
    ['k2', 'c2', 4],
  ],
});

export const BODY_EXAMPLES = {
  smFace: {
    a: [...sheetPlate, tabSketch],
    b: [...sheetPlate, tabSketch, sheetFace('sf2', 'ts')],
  },
  smFlange: {
    a: sheetPlate,
    b: [...sheetPlate, feature('fl', 'smFlange', { edge: at([20, 25, 2]), angle: 90, length: 15 })],
  },
  smContour: {
    a: [...sheetPlate, contourSketch],
    b: [
      ...sheetPlate,
      contourSketch,
      feature('co', 'smContour', {
        path: { sketch: 'cs', geom: [] },
        width: 20,
        thickness: 2,
        bendRadius: 2,
        kFactor: 0.44,
        flip: false,
      }),
    ],
  },
  smLoft: {
    a: [...sheetPlate, lowRail, highRail],
    b: [
      ...sheetPlate,
      lowRail,
      highRail,
      feature('lo', 'smLoft', {
        path: { sketch: 'r1', geom: [] },
        path2: { sketch: 'r2', geom: [] },
        thickness: 2,
        flip: false,
      }),
    ],
  },
  smCut: {
    a: [...sheetPlate, cutSketch],
    b: [...sheetPlate, cutSketch, feature('ct', 'smCut', { sketch: 'cc', regions: [] })],
  },

  extrude: {
    a: [plate, block, boss],
    b: [plate, block, boss, extrusion('e2', 'bo', 12, 'join')],
  },
  revolve: {
    a: [plate, block, sleeve],
    b: [
      plate,
      block,
      sleeve,
      feature('r1', 'revolve', {
        sketch: 'sg',
        regions: [],
        axis: 'ax',
        angle: 360,
        reverse: false,
        operation: 'join',
      }),
    ],
  },
  mirror: {
    a: [plate, block],
    b: [
      plate,
      block,
      {
        id: 'm1',
        name: 'Mirror1',
        type: 'mirror',
        body: 0,
        origin: [-5, 0, 0],
        normal: [1, 0, 0],
        merge: false,
        features: [],
      },
    ],
  },
  patternRect: {
    a: [plate, block],
    b: [
      plate,
      block,
      {
        id: 'pr1',
        name: 'Pattern1',
        type: 'patternRect',
        body: 0,
        features: [],
        dir1: [1, 0, 0],
        count1: 2,
        spacing1: 50,
        dir2: [0, 1, 0],
        count2: 2,
        spacing2: 35,
      },
    ],
  },
  patternCirc: {
    a: [plate, block],
    b: [
      plate,
      block,
      {
        id: 'pc1',
        name: 'Pattern1',
        type: 'patternCirc',
        body: 0,
        features: [],
        origin: [-10, -10, 0],
        axis: [0, 0, 1],
        count: 4,
        angle: 360,
      },
    ],
  },
  fillet: onBlock('fillet', { edges: verticalEdges, radius: 6 }),
  chamfer: onBlock('chamfer', { edges: topEdges, distance: 3 }),
  shell: onBlock('shell', { faces: [at([20, 12.5, 10])], thickness: 2 }),
  draft: onBlock('draft', {
    faces: sideFaces,
    pull: [0, 0, 1],
    angle: 10,
    fixedOrigin: [0, 0, 0],
    fixedNormal: [0, 0, 1],
  }),
  hole: onBlock('hole', {
    body: 0,
    positions: [
      [10, 12.5, 10],
      [30, 12.5, 10],
    ],
    normal: [0, 0, 1],
    diameter: 7,
    depth: 10,
    through: true,
    holeType: 'counterbore',
    cbDiameter: 12,
    cbDepth: 3,
    csDiameter: 14,
    csAngle: 90,
    drillPoint: false,
  }),
  moveBody: onBlock('moveBody', {
    body: 0,
    translate: [10, 5, 0],
    rotateAxis: [0, 0, 1],
    rotateOrigin: [0, 0, 0],
    angle: 30,
    copy: false,
  }),
  thicken: onBlock('thicken', { faces: [], body: 0, distance: 3, mode: 'body' }),
  combine: {
    a: [plate, block, disc, post],
    b: [
      plate,
      block,
      disc,
      post,
      { id: 'c1', name: 'Combine1', type: 'combine', base: 0, tools: [1], operation: 'cut', keepTools: false },
    ],
  },
  split: onBlock('split', { body: 0, origin: [20, 12.5, 5], normal: [1, 0, 1], keep: 'negative' }),
  loft: {
    a: [plate, block, loftBase, loftTop],
    b: [
      plate,
      block,
      loftBase,
      loftTop,
      feature('lf', 'loft', {
        sections: [
          { sketch: 'lb', region: 0 },
          { sketch: 'lt', region: 0 },
        ],
        ruled: false,
        operation: 'join',
      }),
    ],
  },
  sweep: {
    a: [plate, block, sweepProfile, sweepPath],
    b: [
      plate,
      block,
      sweepProfile,
      sweepPath,
      feature('sw1', 'sweep', { sketch: 'sp', regions: [], path: { sketch: 'sw', geom: [] }, operation: 'join' }),
    ],
  },
  coil: {
    a: [plate, block, coilSketch],
    b: [
      plate,
      block,
      coilSketch,
      feature('co', 'coil', {
        sketch: 'cs',
        regions: [],
        axis: 'ax',
        pitch: 6,
        turns: 4,
        clockwise: false,
        reverse: false,
        operation: 'join',
      }),
    ],
  },
  rib: {
    a: [bracketSketch, bracket, braceSketch],
    b: [
      bracketSketch,
      bracket,
      braceSketch,
      feature('ri', 'rib', { body: 0, path: { sketch: 'rb', geom: [] }, thickness: 3 }),
    ],
  },
  emboss: {
    a: [plate, block, label],
    b: [
      plate,
      block,
      label,
      feature('em', 'emboss', { sketch: 'tx', regions: [], depth: 4, engrave: false, reverse: false, body: 0 }),
    ],
  },
  patternSketch: {
    a: [longPlate, longBlock, drilled, holePoints],
    b: [
      longPlate,
      longBlock,
      drilled,
      holePoints,
      feature('ps', 'patternSketch', { body: 0, features: ['h1'], sketch: 'hp' }),
    ],
  },
  thread: {
    a: [rodSketch, rod],
    b: [
      rodSketch,
      rod,
      feature('th', 'thread', {
        body: 0,
        origin: [0, 0, 8],
        axis: [0, 0, 1],
        radius: 10,
        pitch: 2.5,
        length: 22,
        external: true,
        modeled: true,
        designation: 'M20x2.5',
      }),
    ],
  },
  sketch3d: {
    a: [plate, block],
    b: [
      plate,
      block,
      feature('k3', 'sketch3d', {
        points: [
          [0, 25, 10],
          [0, 25, 28],
          [20, 12.5, 34],
          [40, 0, 28],
          [40, 0, 10],
        ],
      }),
    ],
    extent: [[20, 12.5, 34]],
  },
  workPlane: {
    a: [plate, block],
    b: [plate, block, feature('wp', 'workPlane', { base: XY(10), offset: 14, plane: XY(24) })],
    extent: [
      [0, 0, 24],
      [40, 25, 24],
    ],
  },
  workAxis: {
    a: bored,
    b: [...bored, feature('wa', 'workAxis', { origin: [20, 12.5, 0], dir: [0, 0, 1] })],
  },
  workPoint: {
    a: [plate, block],
    b: [plate, block, feature('wk', 'workPoint', { point: [20, 12.5, 10] })],
  },
  project: {
    a: [plate, block, rounded],
    b: [plate, block, rounded, { ...sketchOn('pj', XY(10), {}), projectEdges: 0 }],
  },
  deleteFace: {
    a: [plate, block, rounded],
    b: [plate, block, rounded, { id: 'd1', name: 'DeleteFace1', type: 'deleteFace', faces: [at([38.243, 1.757, 5])] }],
  },
};
