// Small design data the browser tests share.

export const XY = { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] };

/** A finished sketch "Sketch1" on XY holding one w × h rectangle from the origin, with its profile. */
export function rectangleSketch({ id = 's1', w = 40, h = 20, fixedOrigin = false } = {}) {
  const corners = [
    [0, 0],
    [w, 0],
    [w, h],
    [0, h],
  ];
  const edges = corners.map((a, i) => ({ k: 'line', a, b: corners[(i + 1) % 4] }));
  return {
    id,
    name: 'Sketch1',
    type: 'sketch',
    plane: XY,
    sketch: {
      points: [
        ...(fixedOrigin ? [{ id: 'o', x: 0, y: 0, fixed: true }] : []),
        ...corners.map(([x, y], i) => ({ id: `p${i}`, x, y })),
      ],
      entities: corners.map((_, i) => ({ id: `l${i}`, kind: 'line', p1: `p${i}`, p2: `p${(i + 1) % 4}` })),
      constraints: [],
    },
    geom: edges.map((e, i) => ({ id: `l${i}`, ...e })),
    regions: [{ loops: [edges], area: w * h }],
  };
}

/** A new-body extrusion of a sketch's first region by `distance` along its plane's normal. */
export function extrusion({ id = 'e1', sketch = 's1', distance = 10 } = {}) {
  return {
    id,
    name: 'Extrusion1',
    type: 'extrude',
    sketch,
    regions: [0],
    distance,
    distance2: distance,
    direction: 'one',
    through: false,
    reverse: false,
    operation: 'new',
  };
}
