// Small example sketches for the sketch tools' tooltip pictures: the solved curves before the tool and
// after it, on the XY plane, within the 100 mm square round the origin. A key with one picture has
// only `b`.

const line = (id, a, b, extra = {}) => ({ id, k: 'line', a, b, ...extra });
const circle = (id, c, r) => ({ id, k: 'circle', c, r });
const arc = (id, c, a, b) => ({ id, k: 'arc', c, a, b });
const point = (id, a) => ({ id, k: 'point', a });
const rect = (p, x0, y0, x1, y1) => [
  line(`${p}1`, [x0, y0], [x1, y0]),
  line(`${p}2`, [x1, y0], [x1, y1]),
  line(`${p}3`, [x1, y1], [x0, y1]),
  line(`${p}4`, [x0, y1], [x0, y0]),
];
const polar = (c, r, deg) => [c[0] + r * Math.cos((deg * Math.PI) / 180), c[1] + r * Math.sin((deg * Math.PI) / 180)];

/** An L of two lines meeting at a corner, the curves a sketch fillet rounds. */
const corner = [line('h', [-35, -25], [30, -25]), line('v', [-35, -25], [-35, 30])];

export const SKETCH_EXAMPLES = {
  'sk-arc': { b: [arc('a', [0, -10], [35, -10], [-35, -10]), point('p', [0, 25])] },
  'sk-arcCenter': {
    b: [arc('a', [0, 0], [30, 0], polar([0, 0], 30, 135)), line('r', [0, 0], [30, 0], { construction: true })],
  },
  'sk-centerPoint': { b: [point('p', [0, 0]), circle('c', [0, 0], 25)] },
  'sk-centerline': { b: [line('c', [-40, 0], [40, 0], { axis: true }), ...rect('r', -25, 0, 25, 25)] },
  'sk-circle': { b: [circle('c', [0, 0], 30)] },
  'sk-ellipse': { b: [{ id: 'e', k: 'ellipse', c: [0, 0], r: 38, r2: 20, rot: 0.3 }] },
  'sk-line': { b: [line('l1', [-35, -20], [10, 25]), line('l2', [10, 25], [38, -10])] },
  'sk-point': {
    b: [point('p1', [-20, 10]), point('p2', [15, -10]), line('c', [-20, 10], [15, -10], { construction: true })],
  },
  'sk-rect': { b: rect('r', -35, -20, 35, 20) },
  'sk-rect3': {
    b: [
      line('a', [-30, -25], [25, -5]),
      line('b', [25, -5], [13, 28]),
      line('c', [13, 28], [-42, 8]),
      line('d', [-42, 8], [-30, -25]),
    ],
  },
  'sk-rectCenter': { b: [...rect('r', -35, -22, 35, 22), line('d', [-35, -22], [35, 22], { construction: true })] },
  'sk-slot': {
    b: [
      line('t', [-25, 12], [25, 12]),
      arc('r', [25, 0], [25, -12], [25, 12]),
      line('u', [25, -12], [-25, -12]),
      arc('l', [-25, 0], [-25, 12], [-25, -12]),
    ],
  },
  'sk-spline': {
    b: [
      {
        id: 's',
        k: 'spline',
        pts: [
          [-38, -15],
          [-15, 20],
          [10, -12],
          [38, 18],
        ],
      },
    ],
  },
  'sk-text': { b: [{ id: 't', k: 'text', a: [-38, -8], r: 18, text: 'Plovex' }] },

  'sk-arcTangent': {
    a: [line('l', [-40, -15], [5, -15])],
    b: [line('l', [-40, -15], [5, -15]), arc('a', [5, 10], [5, -15], [5, 35])],
  },
  'sk-circleTangent': {
    a: [line('l1', [-40, -25], [40, -25]), line('l2', [-40, 25], [40, 25])],
    b: [line('l1', [-40, -25], [40, -25]), line('l2', [-40, 25], [40, 25]), circle('c', [0, 0], 25)],
  },
  'sk-coincident': {
    a: [line('a', [-35, -20], [-2, 10]), line('b', [8, 18], [38, -20])],
    b: [line('a', [-35, -20], [3, 14]), line('b', [3, 14], [38, -20])],
  },
  'sk-collinear': {
    a: [line('a', [-40, -10], [-5, -10]), line('b', [5, 5], [40, 18])],
    b: [line('a', [-40, -10], [-5, -10]), line('b', [5, -10], [40, -10])],
  },
  'sk-concentric': {
    a: [circle('a', [-8, -5], 30), circle('b', [12, 8], 12)],
    b: [circle('a', [-8, -5], 30), circle('b', [-8, -5], 12)],
  },
  'sk-copy': {
    a: [circle('a', [-20, 0], 15)],
    b: [circle('a', [-20, 0], 15), circle('b', [20, 0], 15)],
  },
  'sk-dimension': {
    a: [...rect('r', -30, -15, 18, 15)],
    b: [...rect('r', -30, -15, 30, 15)],
  },
  'sk-equal': {
    a: [circle('a', [-20, 0], 20), circle('b', [22, 0], 10)],
    b: [circle('a', [-20, 0], 18), circle('b', [22, 0], 18)],
  },
  'sk-extend': {
    a: [line('w', [30, -35], [30, 35]), line('l', [-35, 0], [5, 0])],
    b: [line('w', [30, -35], [30, 35]), line('l', [-35, 0], [30, 0])],
  },
  'sk-horizontal': {
    a: [line('l', [-35, -10], [35, 12])],
    b: [line('l', [-35, 1], [35, 1])],
  },
  'sk-midpoint': {
    a: [line('l', [-38, -15], [38, -15]), line('m', [-15, -8], [-15, 30])],
    b: [line('l', [-38, -15], [38, -15]), line('m', [0, -15], [0, 30])],
  },
  'sk-move': {
    a: rect('r', -40, -25, -5, 5),
    b: rect('r', 5, -5, 40, 25),
  },
  'sk-offset': {
    a: rect('r', -25, -15, 25, 15),
    b: [
      ...rect('r', -25, -15, 25, 15),
      line('o1', [-25, -25], [25, -25]),
      arc('c1', [25, -15], [25, -25], [35, -15]),
      line('o2', [35, -15], [35, 15]),
      arc('c2', [25, 15], [35, 15], [25, 25]),
      line('o3', [25, 25], [-25, 25]),
      arc('c3', [-25, 15], [-25, 25], [-35, 15]),
      line('o4', [-35, 15], [-35, -15]),
      arc('c4', [-25, -15], [-35, -15], [-25, -25]),
    ],
  },
  'sk-parallel': {
    a: [line('a', [-35, -20], [35, -10]), line('b', [-35, 15], [35, 28])],
    b: [line('a', [-35, -20], [35, -10]), line('b', [-35, 15], [35, 25])],
  },
  'sk-perpendicular': {
    a: [line('a', [-35, -20], [35, -20]), line('b', [-10, -20], [15, 30])],
    b: [line('a', [-35, -20], [35, -20]), line('b', [-10, -20], [-10, 30])],
  },
  'sk-rotate': {
    a: rect('r', -30, -12, 30, 12),
    b: [
      line('r1', polar([0, 0], 32.3, 201.8 + 30), polar([0, 0], 32.3, 338.2 + 30)),
      line('r2', polar([0, 0], 32.3, 338.2 + 30), polar([0, 0], 32.3, 21.8 + 30)),
      line('r3', polar([0, 0], 32.3, 21.8 + 30), polar([0, 0], 32.3, 158.2 + 30)),
      line('r4', polar([0, 0], 32.3, 158.2 + 30), polar([0, 0], 32.3, 201.8 + 30)),
    ],
  },
  'sk-scale': {
    a: rect('r', -15, -10, 15, 10),
    b: rect('r', -33, -22, 33, 22),
  },
  'sk-skMirror': {
    a: [
      line('m', [0, -35], [0, 35], { axis: true }),
      line('a', [-35, -20], [-8, -20]),
      line('b', [-8, -20], [-20, 25]),
      line('c', [-20, 25], [-35, -20]),
    ],
    b: [
      line('m', [0, -35], [0, 35], { axis: true }),
      line('a', [-35, -20], [-8, -20]),
      line('b', [-8, -20], [-20, 25]),
      line('c', [-20, 25], [-35, -20]),
      line('d', [35, -20], [8, -20]),
      line('e', [8, -20], [20, 25]),
      line('f', [20, 25], [35, -20]),
    ],
  },
  'sk-skPatternCirc': {
    a: [point('o', [0, 0]), circle('a', [28, 0], 8)],
    b: [point('o', [0, 0]), ...[0, 60, 120, 180, 240, 300].map((d) => circle(`c${d}`, polar([0, 0], 28, d), 8))],
  },
  'sk-skPatternRect': {
    a: [circle('a', [-30, -20], 7)],
    b: [-30, 0, 30].flatMap((x) => [-20, 0, 20].map((y) => circle(`c${x}_${y}`, [x, y], 7))),
  },
  'sk-sketchFillet': {
    a: corner,
    b: [
      line('h', [-20, -25], [30, -25]),
      line('v', [-35, -10], [-35, 30]),
      arc('f', [-20, -10], [-20, -25], [-35, -10]),
    ].map((g) => (g.k === 'arc' ? { ...g, a: g.b, b: g.a } : g)),
  },
  'sk-smooth': {
    a: [line('l', [-40, -15], [0, -15]), arc('a', [0, 15], [0, -15], [30, 15])].map((g) =>
      g.k === 'arc' ? { ...g, a: [0, -15], b: [30, 15] } : g,
    ),
    b: [
      line('l', [-40, -15], [0, -15]),
      {
        id: 's',
        k: 'spline',
        pts: [
          [0, -15],
          [20, -10],
          [30, 15],
        ],
      },
    ],
  },
  'sk-split': {
    a: [line('l', [-40, 0], [40, 0]), line('c', [0, -30], [0, 30])],
    b: [line('l1', [-40, 0], [-3, 0]), line('l2', [3, 0], [40, 0]), line('c', [0, -30], [0, 30]), point('p', [0, 0])],
  },
  'sk-stretch': {
    a: rect('r', -30, -15, 10, 15),
    b: rect('r', -30, -15, 35, 15),
  },
  'sk-symmetric': {
    a: [
      line('m', [0, -35], [0, 35], { axis: true }),
      point('p', [-25, 10]),
      point('q', [15, -5]),
      line('l', [-25, 10], [15, -5]),
    ],
    b: [
      line('m', [0, -35], [0, 35], { axis: true }),
      point('p', [-22, 2]),
      point('q', [22, 2]),
      line('l', [-22, 2], [22, 2]),
    ],
  },
  'sk-tangent': {
    a: [circle('c', [0, 0], 20), line('l', [-40, 30], [40, 30])],
    b: [circle('c', [0, 0], 20), line('l', [-40, 20], [40, 20])],
  },
  'sk-trim': {
    a: [line('a', [-40, 0], [40, 0]), line('b', [0, -30], [0, 30]), line('c', [20, -30], [20, 30])],
    b: [line('a', [-40, 0], [20, 0]), line('b', [0, -30], [0, 30]), line('c', [20, -30], [20, 30])],
  },
  'sk-vertical': {
    a: [line('l', [-10, -30], [12, 30])],
    b: [line('l', [1, -30], [1, 30])],
  },
};
