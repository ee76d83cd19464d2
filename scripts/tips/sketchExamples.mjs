// Small example sketches for the sketch tools' tooltip pictures, on the XY plane within the 100 mm
// square round the origin. `a` is the sketch before the tool (drawn as it is); the sketch after it
// is always the program's own result, made one of three ways:
// - `draw`: the tool is chosen in the workbench's sketch editor, which is clicked at the given sketch
//   points on screen and sent the given keys (`setup` is stored into the open sketch first when the
//   picture has no before);
// - `op`: the sketch module's operation that the modify tool runs, on `a`;
// - `pick`: the constraint tool's answer to the picked items, solved as the editor commits it.
// A key with one picture has no `a`.

const point = (id, x, y, fixed) => ({ id, x, y, ...(fixed ? { fixed: true } : {}) });
const line = (id, p1, p2, extra = {}) => ({ id, kind: 'line', p1, p2, ...extra });
const circle = (id, c, r) => ({ id, kind: 'circle', c, r });
const arc = (id, c, p1, p2) => ({ id, kind: 'arc', c, p1, p2 });
const mark = (id, p) => ({ id, kind: 'point', p });
/** A sketch with the fixed origin point, as every new sketch has. */
const sketch = (points, entities, constraints = []) => ({
  points: [point('o', 0, 0, true), ...points.map(([id, x, y, fixed]) => point(id, x, y, fixed))],
  entities,
  constraints,
});
/** A rectangle's corners and sides, ids from `p`, counter-clockwise from the lower left. */
const rect = (p, x0, y0, x1, y1) => ({
  points: [
    [`${p}a`, x0, y0],
    [`${p}b`, x1, y0],
    [`${p}c`, x1, y1],
    [`${p}d`, x0, y1],
  ],
  entities: [
    line(`${p}1`, `${p}a`, `${p}b`),
    line(`${p}2`, `${p}b`, `${p}c`),
    line(`${p}3`, `${p}c`, `${p}d`),
    line(`${p}4`, `${p}d`, `${p}a`),
  ],
});
const sides = (p) => [`${p}1`, `${p}2`, `${p}3`, `${p}4`];
const rectSketch = (p, x0, y0, x1, y1) => {
  const r = rect(p, x0, y0, x1, y1);
  return sketch(r.points, r.entities);
};
const polar = (r, deg) => [r * Math.cos((deg * Math.PI) / 180), r * Math.sin((deg * Math.PI) / 180)];

export const SKETCH_EXAMPLES = {
  // drawing tools, after picture only
  'sk-line': {
    b: {
      draw: 'line',
      clicks: [
        [-35, -20],
        [10, 25],
        [38, -10],
      ],
      keys: ['Escape'],
    },
  },
  'sk-centerline': {
    b: {
      draw: 'centerline',
      setup: rectSketch('r', -25, 0, 25, 25),
      clicks: [
        [-40, 0],
        [40, 0],
      ],
      keys: ['Escape'],
    },
  },
  'sk-centerPoint': {
    b: { draw: 'centerPoint', setup: sketch([['c', 5, 0]], [circle('k', 'c', 25)]), clicks: [[5, 0]] },
  },
  'sk-circle': {
    b: {
      draw: 'circle',
      clicks: [
        [0, 0],
        [30, 0],
      ],
    },
  },
  'sk-ellipse': { b: { draw: 'ellipse', clicks: [[0, 0], polar(38, 17), polar(20, 107)] } },
  'sk-point': {
    b: {
      draw: 'point',
      clicks: [
        [-20, 10],
        [15, -10],
        [25, 20],
      ],
    },
  },
  'sk-rect': {
    b: {
      draw: 'rect',
      clicks: [
        [-35, -20],
        [35, 20],
      ],
    },
  },
  'sk-rect3': {
    b: {
      draw: 'rect3',
      clicks: [
        [-30, -25],
        [25, -5],
        [13, 28],
      ],
    },
  },
  'sk-rectCenter': {
    b: {
      draw: 'rectCenter',
      clicks: [
        [0, 0],
        [35, 22],
      ],
    },
  },
  'sk-slot': {
    b: {
      draw: 'slot',
      clicks: [
        [-25, 0],
        [25, 0],
        [25, 12],
      ],
    },
  },
  'sk-spline': {
    b: {
      draw: 'spline',
      clicks: [
        [-38, -15],
        [-15, 20],
        [10, -12],
        [38, 18],
      ],
      keys: ['Enter'],
    },
  },
  'sk-text': { b: { draw: 'text', clicks: [[-38, -8]], form: ['Plovex', '18'] } },
  'sk-arc': {
    b: {
      draw: 'arc',
      clicks: [
        [35, -10],
        [-35, -10],
        [0, 25],
      ],
    },
  },
  'sk-arcCenter': { b: { draw: 'arcCenter', clicks: [[0, 0], [30, 0], polar(30, 135)] } },

  // drawing tools that start from existing curves
  'sk-arcTangent': {
    a: sketch(
      [
        ['s', -40, -15],
        ['e', 5, -15],
      ],
      [line('l', 's', 'e')],
    ),
    b: {
      draw: 'arcTangent',
      clicks: [
        [5, -15],
        [5, 35],
      ],
    },
  },
  'sk-circleTangent': {
    a: sketch(
      [
        ['a0', -40, -25],
        ['a1', 40, -25],
        ['b0', -38, -30],
        ['b1', 2, 38],
        ['c0', 38, -30],
        ['c1', -2, 38],
      ],
      [line('a', 'a0', 'a1'), line('b', 'b0', 'b1'), line('c', 'c0', 'c1')],
    ),
    b: {
      draw: 'circleTangent',
      clicks: [
        [0, -25],
        [-18, 4],
        [18, 4],
      ],
    },
  },
  'sk-dimension': {
    a: sketch(
      [
        ['a', -30, -15, true],
        ['b', 18, -15],
        ['c', 18, 15],
        ['d', -30, 15],
      ],
      [line('r1', 'a', 'b'), line('r2', 'b', 'c'), line('r3', 'c', 'd'), line('r4', 'd', 'a')],
      [
        { id: 'h1', kind: 'horizontal', refs: ['r1'] },
        { id: 'h3', kind: 'horizontal', refs: ['r3'] },
        { id: 'v2', kind: 'vertical', refs: ['r2'] },
        { id: 'v4', kind: 'vertical', refs: ['r4'] },
        { id: 'hd', kind: 'distance', refs: ['r2'], value: 30 },
      ],
    ),
    b: {
      draw: 'dimension',
      clicks: [
        [-5, -15],
        [-5, -28],
      ],
      keys: ['6', '0', 'Enter'],
    },
  },

  // modify tools
  'sk-trim': {
    a: sketch(
      [
        ['a0', -40, 0],
        ['a1', 40, 0],
        ['b0', 0, -30],
        ['b1', 0, 30],
        ['c0', 20, -30],
        ['c1', 20, 30],
      ],
      [line('a', 'a0', 'a1'), line('b', 'b0', 'b1'), line('c', 'c0', 'c1')],
    ),
    b: { op: 'trim', id: 'a', at: [30, 0] },
  },
  'sk-extend': {
    a: sketch(
      [
        ['w0', 30, -35],
        ['w1', 30, 35],
        ['l0', -35, 0],
        ['l1', 5, 0],
      ],
      [line('w', 'w0', 'w1'), line('l', 'l0', 'l1')],
    ),
    b: { op: 'extend', id: 'l', at: [4, 0] },
  },
  'sk-split': {
    a: sketch(
      [
        ['a0', -40, 0],
        ['a1', 40, 0],
        ['c0', 0, -30],
        ['c1', 0, 30],
      ],
      [line('l', 'a0', 'a1'), line('c', 'c0', 'c1')],
    ),
    // the new piece is shown selected, as the editor shows a picked curve
    b: { op: 'split', id: 'l', at: [-10, 0], showNew: true },
  },
  'sk-sketchFillet': {
    a: sketch(
      [
        ['k', -35, -25],
        ['h', 30, -25],
        ['v', -35, 30],
      ],
      [line('lh', 'k', 'h'), line('lv', 'k', 'v')],
    ),
    b: { op: 'fillet', corner: 'k', r: 15 },
  },
  'sk-offset': { a: rectSketch('r', -25, -15, 25, 15), b: { op: 'offset', ids: sides('r'), d: 10 } },
  'sk-move': { a: rectSketch('r', -40, -25, -5, 5), b: { op: 'move', ids: sides('r'), by: [45, 20] } },
  'sk-copy': {
    a: sketch([['c', -20, 0]], [circle('k', 'c', 15)]),
    b: { op: 'copy', ids: ['k'], by: [40, 0] },
  },
  'sk-rotate': { a: rectSketch('r', -30, -12, 30, 12), b: { op: 'rotate', ids: sides('r'), about: [0, 0], deg: 30 } },
  'sk-scale': { a: rectSketch('r', -15, -10, 15, 10), b: { op: 'scale', ids: sides('r'), about: [0, 0], k: 2.2 } },
  'sk-stretch': {
    a: rectSketch('r', -30, -15, 10, 15),
    b: { op: 'stretch', points: ['rb', 'rc'], by: [25, 0] },
  },
  'sk-skMirror': {
    a: sketch(
      [
        ['m0', 0, -35],
        ['m1', 0, 35],
        ['t0', -35, -20],
        ['t1', -8, -20],
        ['t2', -20, 25],
      ],
      [
        line('m', 'm0', 'm1', { centerline: true }),
        line('a', 't0', 't1'),
        line('b', 't1', 't2'),
        line('c', 't2', 't0'),
      ],
    ),
    b: { op: 'mirror', ids: ['a', 'b', 'c'], line: 'm' },
  },
  'sk-skPatternCirc': {
    a: sketch([['c', 28, 0]], [mark('centre', 'o'), circle('k', 'c', 8)]),
    b: { op: 'patternCirc', ids: ['k'], about: [0, 0], count: 6, angle: 360 },
  },
  'sk-skPatternRect': {
    a: sketch([['c', -30, -20]], [circle('k', 'c', 7)]),
    b: { op: 'patternRect', ids: ['k'], countX: 3, spacingX: 30, countY: 3, spacingY: 20 },
  },

  // constraint tools: the picked items in order
  'sk-coincident': {
    a: sketch(
      [
        ['a0', -35, -20],
        ['a1', -2, 10],
        ['b0', 8, 18],
        ['b1', 38, -20],
      ],
      [line('a', 'a0', 'a1'), line('b', 'b0', 'b1')],
    ),
    b: { pick: 'coincident', items: ['a1', 'b0'] },
  },
  'sk-collinear': {
    a: sketch(
      [
        ['a0', -40, -10, true],
        ['a1', -5, -10, true],
        ['b0', 5, 5],
        ['b1', 40, 18],
      ],
      [line('a', 'a0', 'a1'), line('b', 'b0', 'b1')],
    ),
    b: { pick: 'collinear', items: ['a', 'b'] },
  },
  'sk-concentric': {
    a: sketch(
      [
        ['ca', -8, -5],
        ['cb', 12, 8],
      ],
      [circle('a', 'ca', 30), circle('b', 'cb', 12)],
    ),
    b: { pick: 'concentric', items: ['a', 'b'] },
  },
  'sk-equal': {
    a: sketch(
      [
        ['ca', -20, 0],
        ['cb', 22, 0],
      ],
      [circle('a', 'ca', 20), circle('b', 'cb', 10)],
    ),
    b: { pick: 'equal', items: ['a', 'b'] },
  },
  'sk-horizontal': {
    a: sketch(
      [
        ['a', -35, -10],
        ['b', 35, 12],
      ],
      [line('l', 'a', 'b')],
    ),
    b: { pick: 'horizontal', items: ['l'] },
  },
  'sk-vertical': {
    a: sketch(
      [
        ['a', -10, -30],
        ['b', 12, 30],
      ],
      [line('l', 'a', 'b')],
    ),
    b: { pick: 'vertical', items: ['l'] },
  },
  'sk-parallel': {
    a: sketch(
      [
        ['a0', -35, -20, true],
        ['a1', 35, -10, true],
        ['b0', -35, 8],
        ['b1', 35, 35],
      ],
      [line('a', 'a0', 'a1'), line('b', 'b0', 'b1')],
    ),
    b: { pick: 'parallel', items: ['a', 'b'] },
  },
  'sk-perpendicular': {
    a: sketch(
      [
        ['a0', -35, -20, true],
        ['a1', 35, -20, true],
        ['b0', -10, -20],
        ['b1', 15, 30],
      ],
      [line('a', 'a0', 'a1'), line('b', 'b0', 'b1')],
    ),
    b: { pick: 'perpendicular', items: ['a', 'b'] },
  },
  'sk-midpoint': {
    a: sketch(
      [
        ['l0', -38, -15, true],
        ['l1', 38, -15, true],
        ['m0', -15, -8],
        ['m1', -15, 30],
      ],
      [line('l', 'l0', 'l1'), line('m', 'm0', 'm1')],
      [{ id: 'v', kind: 'vertical', refs: ['m'] }],
    ),
    b: { pick: 'midpoint', items: ['m0', 'l'] },
  },
  'sk-symmetric': {
    a: sketch(
      [
        ['m0', 0, -35, true],
        ['m1', 0, 35, true],
        ['p', -25, 10],
        ['q', 15, -5],
      ],
      [line('m', 'm0', 'm1', { centerline: true }), mark('pp', 'p'), mark('pq', 'q'), line('l', 'p', 'q')],
    ),
    b: { pick: 'symmetric', items: ['p', 'q', 'm'] },
  },
  'sk-tangent': {
    a: sketch(
      [
        ['c', 0, 0],
        ['a', -40, 30, true],
        ['b', 40, 30, true],
      ],
      [circle('k', 'c', 20), line('l', 'a', 'b')],
    ),
    b: { pick: 'tangent', items: ['l', 'k'] },
  },
  'sk-smooth': {
    a: sketch(
      [
        ['l0', -40, -15],
        ['l1', 0, -15],
        ['c', 6, 14],
        ['e', 35.61, 14],
      ],
      [line('l', 'l0', 'l1'), arc('r', 'c', 'l1', 'e')],
    ),
    b: { pick: 'smooth', items: ['l', 'r'] },
  },
};
