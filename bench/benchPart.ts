// The part the workbench benchmarks measure: sketches with their editable data, solved curves and
// one profile each, extrusions of them and fillets, in that order, optionally with hidden work
// axes and hidden sketches; and an 80,000-triangle grid for the mesh-sized payloads.
import { emptySketch, type Feature, type SketchFeature } from '../src/model/types';

function sketch(i: number, hidden: boolean): SketchFeature {
  const s = emptySketch();
  const geom: SketchFeature['geom'] = [];
  for (let k = 0; k < 12; k++) {
    s.points.push({ id: `p${i}_${k}`, x: Math.cos(k) * 20 + i, y: Math.sin(k) * 20 });
    if (k) {
      s.entities.push({ id: `l${i}_${k}`, kind: 'line', p1: `p${i}_${k - 1}`, p2: `p${i}_${k}` });
      s.constraints.push({ id: `c${i}_${k}`, kind: 'distance', refs: [`l${i}_${k}`], value: 10.5 + k, name: `d${k}` });
      geom.push({ id: `l${i}_${k}`, k: 'line', a: [k * 1.1, k * 0.7], b: [k * 1.3, k * 0.9], construction: false });
    }
  }
  const loop = geom.map((g) => ({ k: 'line' as const, a: g.a, b: g.b }));
  return {
    id: `s${i}`,
    name: `Sketch${i}`,
    type: 'sketch',
    ...(hidden ? { hidden: true } : {}),
    plane: { origin: [0, 0, i * 0.1], xDir: [1, 0, 0], normal: [0, 0, 1] },
    sketch: s,
    geom,
    regions: [{ loops: [loop], area: 123.4, poly: geom.map((g) => g.a!), holes: [], island: false }],
  };
}

/**
 * A part of at least `count` features (whole groups of sketch, extrusion, fillet and, with
 * `workAxes`, a hidden work axis); with `hiddenSketches` every other sketch is hidden.
 */
export function benchPart(count: number, options: { workAxes?: boolean; hiddenSketches?: boolean } = {}): Feature[] {
  const features: Feature[] = [];
  for (let i = 0; features.length < count; i++) {
    features.push(sketch(i, options.hiddenSketches === true && i % 2 === 0));
    features.push({
      id: `e${i}`,
      name: `Extrusion${i}`,
      type: 'extrude',
      sketch: `s${i}`,
      regions: [0],
      distance: 10 + i / 7,
      distance2: 0,
      direction: 'one',
      through: false,
      reverse: false,
      operation: 'join',
    });
    features.push({
      id: `f${i}`,
      name: `Fillet${i}`,
      type: 'fillet',
      radius: 1.5,
      edges: [
        { body: 0, p: [i / 3, 1 / 7, 2], d: [0, 0, 1] },
        { body: 0, p: [i, 5.5, 2.25] },
      ],
    });
    if (options.workAxes)
      features.push({
        id: `a${i}`,
        name: `WorkAxis${i}`,
        type: 'workAxis',
        hidden: true,
        origin: [i, 0, 0],
        dir: [0, 0, 1],
      });
  }
  return features;
}

/** An 80,000-triangle grid, slightly curved so the coordinates are not round numbers. */
export function benchGrid(): { positions: Float32Array; indices: Uint32Array } {
  const N = 200;
  const positions = new Float32Array((N + 1) * (N + 1) * 3);
  for (let y = 0, v = 0; y <= N; y++)
    for (let x = 0; x <= N; x++, v++)
      positions.set([x * 0.37, y * 0.37, Math.sin(x / 17) * Math.cos(y / 13) * 5], v * 3);
  const indices = new Uint32Array(N * N * 6);
  for (let y = 0, t = 0; y < N; y++)
    for (let x = 0; x < N; x++) {
      const a = y * (N + 1) + x;
      indices.set([a, a + 1, a + N + 1, a + 1, a + N + 2, a + N + 1], t);
      t += 6;
    }
  return { positions, indices };
}
