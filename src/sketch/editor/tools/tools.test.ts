import { beforeEach, describe, expect, it } from 'vitest';
import type { BodyMesh } from '../../../model/report';
import type { SketchTool } from '../../../model/session';
import { useStore } from '../../../model/store';
import { resetStore } from '../../../model/testing/storeFixtures';
import { ORIGIN_PLANES, type SketchData, type V2, type V3 } from '../../../model/types';
import { dimDrawing } from '../../dims';
import { arc, circle, con, line, sk } from '../../fixtures';
import { solve } from '../../solver';
import { EditorCore } from '../core';
import { constraintPick } from '../pickTools';
import { setSketch, startSketch } from '../session';
import { measureText } from './measure';
import { EDGE_ON, faceEdges, NOTHING_UNDER, projectPick, SEGMENT_ON } from './projectPick';
import type { ModelPick } from './types';

const st = () => useStore.getState();

function editor(sketch: SketchData, tool: SketchTool): EditorCore {
  expect(setSketch(sketch)).toBe(true);
  st().setSketchTool(tool);
  const core = new EditorCore();
  core.tol = 1;
  core.wpp = 0.125;
  return core;
}

beforeEach(() => {
  resetStore();
  startSketch(ORIGIN_PLANES.XY);
});

describe('Measure', () => {
  /** l1 of length 50 at 53.13°, l3 parallel to it 8 apart, l4 horizontal, a circle, an arc, a free point. */
  const base = () =>
    sk(
      {
        a: [0, 0],
        b: [30, 40],
        f: [10, 0],
        g: [40, 40],
        h: [0, -10],
        i: [20, -10],
        m: [100, 0],
        n: [0, 100],
        q: [10, 100],
        r: [0, 110],
        e: [5, 7],
        k: [60, 60],
      },
      [
        line('l1', 'a', 'b'),
        line('l3', 'f', 'g'),
        line('l4', 'h', 'i'),
        circle('c1', 'm', 5),
        arc('a1', 'n', 'q', 'r'),
        { id: 'el', kind: 'ellipse', c: 'k', r1: 6, r2: 3, rot: 0 },
      ],
    );

  it.each([
    [['e'], 'mm', ['Point', 'X 5   Y 7']],
    [['l1'], 'mm', ['Length  50 mm', 'Angle   53.13°', 'Δx 30   Δy 40']],
    [['l1'], 'in', ['Length  1.969 in', 'Angle   53.13°', 'Δx 1.181   Δy 1.575']],
    [['c1'], 'mm', ['Circle', 'Ø 10   R 5', 'Circumference 31.416']],
    [['a1'], 'mm', ['Arc', 'R 10   Ø 20', 'Sweep 90°   Length 15.708']],
    [['el'], 'mm', ['Ellipse - pick a second item for distance']],
    [['l1', 'l3'], 'mm', ['Parallel lines', 'Distance 8 mm']],
    [['l1', 'l4'], 'mm', ['Angle 53.13°   (126.87°)']],
    [['l1', 'e'], 'mm', ['Distance to line 0.2 mm']],
    [['c1', 'l1'], 'mm', ['Distance to line 80 mm']],
    [['e', 'b'], 'mm', ['Distance 41.4 mm', 'Δx 25   Δy 33']],
    [['e', 'c1'], 'mm', ['Distance 95.258 mm', 'Δx 95   Δy -7']],
  ] as [string[], 'mm' | 'in', string[]][])('%j in %s reads %j', (picks, unit, text) => {
    expect(measureText(base(), picks, unit)).toEqual(text);
  });

  it('labels the picks in the view, clears on empty space and never changes the sketch', () => {
    const core = editor(base(), 'measure');
    const before = st().sketch;
    const label = () => core.toolLabels().map((l) => l.text);
    expect(core.prompt()).toEqual({ step: 'Click a line, circle, arc or point', tip: 'Nothing is changed' });
    core.click([15, 20]);
    expect(label()).toEqual(['Length  50 mm\nAngle   53.13°\nΔx 30   Δy 40']);
    expect(core.prompt()?.step).toBe('Click a second item for distance / angle');
    core.click([5, 7]);
    expect(label()).toEqual(['Distance to line 0.2 mm']);
    core.click([100, 5]);
    expect(label()).toEqual(['Circle\nØ 10   R 5\nCircumference 31.416']);
    core.click([200, 200]);
    expect(label()).toEqual([]);
    expect(st().sketch).toBe(before);
  });
});

describe('Symmetric and Smooth picks', () => {
  const base = () =>
    sk({ a: [0, 5], b: [10, 5], c: [5, 0], d: [5, 10], m: [30, 0] }, [line('l', 'c', 'd'), circle('c1', 'm', 5)]);

  it.each([
    [['a'], 'more'],
    [['a', 'b'], 'more'],
    [['a', 'b', 'l'], 'symmetric a,b,l'],
    [['l'], 'restart'],
    [['a', 'l'], 'restart'],
    [['a', 'a'], 'restart'],
    [['a', 'b', 'c1'], 'restart'],
    [['a', 'b', 'c'], 'restart'],
  ])('symmetric on %j: %s', (picks, outcome) => {
    const r = constraintPick('symmetric', base(), picks);
    const got =
      'more' in r
        ? 'more'
        : 'restart' in r
          ? 'restart'
          : r.sketch.constraints.map((c) => `${c.kind} ${c.refs.join(',')}`).join(';');
    expect(got).toBe(outcome);
  });

  it('Smooth adds the same tangent as Tangent, and prompts for curves', () => {
    const r = constraintPick('smooth', base(), ['c1', 'l']);
    expect('sketch' in r && r.sketch.constraints.map((c) => [c.kind, c.refs])).toEqual([['tangent', ['l', 'c1']]]);
    const core = editor(base(), 'smooth');
    expect(core.prompt()).toEqual({
      step: 'Click the first curve (spline, arc or line)',
      tip: 'Smooth = no kink and no jump in curvature (G2)',
    });
  });

  it('Symmetric through the editor: three clicks make the two points mirror images', () => {
    const core = editor(base(), 'symmetric');
    const steps: string[] = [];
    for (const p of [
      [0, 5],
      [10, 5],
      [5, 7],
    ] as V2[]) {
      steps.push(core.prompt()!.step);
      core.click(p);
    }
    expect(steps).toEqual(['Click the first point', 'Click the second point', 'Click the symmetry line']);
    expect(st().sketch!.constraints.map((c) => c.kind)).toEqual(['symmetric']);
  });
});

describe('Driven Dim.', () => {
  const dimmed = (fixedEnds: boolean) =>
    sk(
      fixedEnds ? { a: [0, 0, 'fixed'], b: [20, 0, 'fixed'] } : { a: [0, 0], b: [20, 0] },
      [line('l1', 'a', 'b')],
      [con('distance', ['l1'], { id: 'dim', value: 20, name: 'd0', ...(fixedEnds ? { driven: true } : {}) })],
    );

  it('a click on the label makes it driven with its measured value, a second click driving again', () => {
    const core = editor(dimmed(false), 'driven');
    const at = dimDrawing(st().sketch!, st().sketch!.constraints[0], core.wpp)!.label;
    core.click(at);
    expect(st().sketch!.constraints[0]).toMatchObject({ driven: true, value: 20 });
    core.click(at);
    expect(st().sketch!.constraints[0].driven).toBeUndefined();
  });

  it('takes only clicks on the label: the dimensioned line and the space just beside the label do nothing', () => {
    const core = editor(dimmed(false), 'driven');
    const at = dimDrawing(st().sketch!, st().sketch!.constraints[0], core.wpp)!.label;
    for (const p of [[10, 0] as V2, [at[0], at[1] + 14 * core.wpp] as V2]) core.click(p);
    expect(st().sketch!.constraints[0].driven).toBeUndefined();
  });

  it('refuses to make driving what over-constrains', () => {
    const core = editor(dimmed(true), 'driven');
    core.click(dimDrawing(st().sketch!, st().sketch!.constraints[0], core.wpp)!.label);
    expect(st().message).toMatchObject({ text: 'Making it driving over-constrains the sketch', level: 'error' });
    expect(st().sketch!.constraints[0].driven).toBe(true);
  });
});

/** A box mesh from `lo` to `hi`: two triangles per face, twelve straight edges. */
function boxMesh(lo: V3, hi: V3): BodyMesh {
  const corner = (i: number): V3 => [i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]];
  const quads = [
    [0, 2, 3, 1],
    [4, 5, 7, 6],
    [0, 1, 5, 4],
    [2, 6, 7, 3],
    [0, 4, 6, 2],
    [1, 3, 7, 5],
  ];
  const positions = new Float32Array(Array.from({ length: 8 }, (_, i) => corner(i)).flat());
  const indices = new Uint32Array(quads.flatMap(([a, b, c, d]) => [a, b, c, a, c, d]));
  const triFace = new Uint32Array(quads.flatMap((_, f) => [f, f]));
  const pairs = [
    [0, 1],
    [2, 3],
    [4, 5],
    [6, 7],
    [0, 2],
    [1, 3],
    [4, 6],
    [5, 7],
    [0, 4],
    [1, 5],
    [2, 6],
    [3, 7],
  ];
  const edges = pairs.map(([a, b]) => {
    const [p, q] = [corner(a), corner(b)];
    return new Float32Array([...p, ...[0, 1, 2].map((k) => (p[k] + q[k]) / 2), ...q]);
  });
  return { positions, normals: new Float32Array(positions.length), indices, triFace, faces: [], edges };
}

describe('Project Geometry', () => {
  const plane = ORIGIN_PLANES.XY;
  const mk = (() => {
    let n = 0;
    return (prefix: string) => `${prefix}${++n}`;
  })();
  const ring = (c: V3, r: number, n: number, inXZ = false): V3[] =>
    Array.from({ length: n + 1 }, (_, i) => {
      const t = (2 * Math.PI * i) / n;
      const [u, v] = [r * Math.cos(t), r * Math.sin(t)];
      return inXZ ? [c[0] + u, c[1], c[2] + v] : [c[0] + u, c[1] + v, c[2]];
    });
  const edge = (...edges: V3[][]): ModelPick => ({ kind: 'edge', body: 0, index: 3, edges });
  const project = (pick: ModelPick | null) => projectPick(sk({}, []), plane, pick, mk);

  it('a straight edge above the plane becomes a line between fixed points that keeps its edge', () => {
    const r = project(
      edge([
        [0, 0, 5],
        [5, 0, 5],
        [10, 0, 5],
      ]),
    );
    if (!('sketch' in r)) throw new Error(r.error);
    const [l] = r.sketch.entities;
    expect(l).toMatchObject({ kind: 'line', srcM: { el: 'edge', body: 0, p: [5, 0, 5], d: [1, 0, 0] } });
    expect(r.sketch.points.filter((p) => p.id !== 'o').every((p) => p.fixed)).toBe(true);
  });

  it('a circular edge becomes a circle; seen edge-on a line of its diameter and a centre point', () => {
    const flat = project(edge(ring([20, 0, 5], 5, 48)));
    if (!('sketch' in flat)) throw new Error(flat.error);
    expect(flat.sketch.entities.map((e) => [e.kind, 'srcM' in e && e.srcM?.el])).toEqual([['circle', 'edge']]);
    expect(flat.sketch.entities[0]).toMatchObject({ r: expect.closeTo(5, 6) });
    expect(flat.sketch.constraints).toEqual([
      expect.objectContaining({ kind: 'fix', refs: [flat.sketch.entities[0].id] }),
    ]);
    expect(solve(flat.sketch)).toMatchObject({ ok: true, dof: 0 });
    const side = project(edge(ring([20, 3, 5], 5, 48, true)));
    if (!('sketch' in side)) throw new Error(side.error);
    expect(side.sketch.entities.map((e) => [e.kind, 'srcM' in e && e.srcM?.at])).toEqual([
      ['line', undefined],
      ['point', 'center'],
    ]);
  });

  it.each([
    ['nothing under the cursor', null, NOTHING_UNDER],
    [
      'an edge standing on the plane',
      edge([
        [3, 3, 0],
        [3, 3, 10],
      ]),
      EDGE_ON,
    ],
    [
      'a 3D sketch segment standing on the plane',
      { kind: 'segment3d', sketch: 's3', seg: 0, a: [1, 1, 0], b: [1, 1, 9] } as ModelPick,
      SEGMENT_ON,
    ],
  ])('says so for %s', (_name, pick, error) => {
    expect(project(pick)).toEqual({ error });
  });

  it('3D sketch points and segments keep their source', () => {
    const p = project({ kind: 'point3d', sketch: 's3', vertex: 2, p: [4, 5, 6] });
    expect('sketch' in p && p.sketch.entities).toEqual([
      expect.objectContaining({ kind: 'point', src3: { sketch: 's3', vertex: 2 } }),
    ]);
    const s = project({ kind: 'segment3d', sketch: 's3', seg: 1, a: [0, 0, 3], b: [8, 6, 9] });
    expect('sketch' in s && s.sketch.entities).toEqual([
      expect.objectContaining({ kind: 'line', src3: { sketch: 's3', seg: 1 } }),
    ]);
  });

  it('a face brings its four bounding edges', () => {
    const box = boxMesh([0, 0, 0], [10, 20, 5]);
    const top = 1;
    const tris = box.indices.filter((_, i) => box.triFace[Math.floor(i / 3)] === top);
    const ids = faceEdges(box, tris, 25);
    expect(ids).toEqual([2, 3, 6, 7]);
    const topPlane = { origin: [0, 0, 5] as V3, xDir: [1, 0, 0] as V3, normal: [0, 0, 1] as V3 };
    const pick: ModelPick = {
      kind: 'face',
      body: 0,
      index: top,
      edges: ids.map((i) => Array.from({ length: 3 }, (_, k) => [...box.edges[i].slice(3 * k, 3 * k + 3)] as V3)),
    };
    const r = projectPick(sk({}, []), topPlane, pick, mk);
    expect('sketch' in r && r.sketch.entities.map((e) => e.kind)).toEqual(['line', 'line', 'line', 'line']);
    // the face again brings nothing new
    const again = 'sketch' in r && projectPick(r.sketch, topPlane, pick, mk);
    expect(again && 'sketch' in again && again.sketch.entities).toHaveLength(4);
    // the four lines share their corners, the one at (0, 0) being the origin
    expect('sketch' in r && r.sketch.points).toHaveLength(4);
  });
});
