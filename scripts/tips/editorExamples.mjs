// Example sketches for the tools whose result only the sketch editor shows: a dimension switched to
// driven (its label in brackets), a point locked in place (its glyph) and a measurement (its
// read-out). Each picture is the editor's view of the sketch on XY, `a` before the tool and the
// same view after the tool is clicked at the given sketch points (and, with `keepTool`, still on).

const point = (id, x, y, fixed) => ({ id, x, y, ...(fixed ? { fixed: true } : {}) });
const line = (id, p1, p2) => ({ id, kind: 'line', p1, p2 });
const sketch = (points, entities, constraints = []) => ({
  points: [point('o', 0, 0, true), ...points.map(([id, x, y, fixed]) => point(id, x, y, fixed))],
  entities,
  constraints,
});
const box = [
  ['a', -30, -15],
  ['b', 30, -15],
  ['c', 30, 15],
  ['d', -30, 15],
];
const sides = [line('s1', 'a', 'b'), line('s2', 'b', 'c'), line('s3', 'c', 'd'), line('s4', 'd', 'a')];

export const EDITOR_EXAMPLES = {
  'sk-driven': {
    a: sketch(box, sides, [
      { id: 'w', kind: 'distance', refs: ['s1'], value: 60 },
      { id: 'h', kind: 'distance', refs: ['s2'], value: 30 },
    ]),
    b: { tool: 'driven', clicks: [[0, -15]] },
  },
  'sk-fix': {
    a: sketch(
      [
        ['p', -30, -20],
        ['q', 30, -20],
        ['r', -5, 25],
      ],
      [line('l1', 'p', 'q'), line('l2', 'q', 'r'), line('l3', 'r', 'p')],
    ),
    b: { tool: 'fix', clicks: [[-30, -20]] },
  },
  'sk-measure': {
    a: sketch(
      [
        ['p', -30, -20],
        ['q', 20, 15],
      ],
      [line('l', 'p', 'q')],
    ),
    b: { tool: 'measure', clicks: [[-5, -2.5]], keepTool: true },
  },
};
