// Small example parts for the solid tools' tooltip pictures: each a list of features before the tool
// and after it, rebuilt by the modelling service. Sketches are given as points and lines (or circles)
// and finished in the page by the sketch core; `base` is a finished sketch drawn alone, for a tool
// whose part before is only its profile.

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

/** A stepped profile beside a centreline on the XY plane, the line l0 along y. */
const profile = {
  ...plate,
  points: [
    ['p0', 0, 0],
    ['p1', 10, 0],
    ['p2', 25, 0],
    ['p3', 25, 12],
    ['p4', 15, 12],
    ['p5', 15, 30],
    ['p6', 10, 30],
    ['q0', 0, 35],
  ],
  lines: [
    ['l1', 'p1', 'p2'],
    ['l2', 'p2', 'p3'],
    ['l3', 'p3', 'p4'],
    ['l4', 'p4', 'p5'],
    ['l5', 'p5', 'p6'],
    ['l6', 'p6', 'p1'],
    ['l0', 'p0', 'q0', true],
  ],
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

export const BODY_EXAMPLES = {
  extrude: { a: [plate], b: [plate, block], sketchBefore: true },
  revolve: {
    a: [profile],
    b: [
      profile,
      {
        id: 'r1',
        name: 'Revolve1',
        type: 'revolve',
        sketch: 's1',
        regions: [0],
        axis: 'l0',
        angle: 270,
        reverse: false,
        operation: 'new',
      },
    ],
    sketchBefore: true,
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
  deleteFace: {
    a: [plate, block, rounded],
    b: [plate, block, rounded, { id: 'd1', name: 'DeleteFace1', type: 'deleteFace', faces: [at([38.243, 1.757, 5])] }],
  },
};
