// The primitives a form starts from, as cages in their own frame (centred on the origin, Z up, no
// creases), and their placement: box and quadball share the six gridded sides of a cube, the
// quadball pushing them onto its sphere with even spacing; cylinders and spheres are rings of
// quads capped with quads (and a triangle for an odd ring); the torus is a closed grid.
import type { V3 } from '../../model/types';
import { toWorld, type Cage, type Frame, type PrimParams } from './types';

const count = (n: number): number => Math.max(1, Math.round(n));

function cube(params: PrimParams): Cage {
  const ball = params.kind === 'quadball';
  const n: V3 = ball
    ? [count(params.faces[0]), count(params.faces[0]), count(params.faces[0])]
    : (params.faces.map(count) as V3);
  const size: V3 = ball ? [params.size[0], params.size[0], params.size[0]] : [...params.size];
  const verts: V3[] = [];
  const faces: number[][] = [];
  const index = new Map<string, number>();
  const vertex = (q: V3): number => {
    const key = q.join(',');
    let at = index.get(key);
    if (at === undefined) {
      at = verts.length;
      index.set(key, at);
      const c = q.map((qi, i) => qi / n[i] - 0.5) as V3;
      if (ball) {
        const t = c.map((ci) => Math.tan((ci * Math.PI) / 2)) as V3;
        const l = Math.hypot(t[0], t[1], t[2]) || 1;
        verts.push(t.map((ti) => ((size[0] / 2) * ti) / l) as V3);
      } else {
        verts.push(c.map((ci, i) => ci * size[i]) as V3);
      }
    }
    return at;
  };
  for (let a = 0; a < 3; a++) {
    const u = (a + 1) % 3;
    const v = (a + 2) % 3;
    for (const high of [false, true]) {
      for (let i = 0; i < n[u]; i++) {
        for (let j = 0; j < n[v]; j++) {
          const q = (di: number, dj: number): number => {
            const c: V3 = [0, 0, 0];
            c[a] = high ? n[a] : 0;
            c[u] = i + di;
            c[v] = j + dj;
            return vertex(c);
          };
          const quad = [q(0, 0), q(1, 0), q(1, 1), q(0, 1)];
          faces.push(high ? quad : quad.reverse());
        }
      }
    }
  }
  return { verts, faces, creases: [] };
}

function plane(params: PrimParams): Cage {
  const nx = count(params.faces[0]);
  const ny = count(params.faces[1]);
  const verts: V3[] = [];
  const faces: number[][] = [];
  for (let j = 0; j <= ny; j++)
    for (let i = 0; i <= nx; i++) verts.push([(i / nx - 0.5) * params.size[0], (j / ny - 0.5) * params.size[1], 0]);
  for (let j = 0; j < ny; j++) {
    for (let i = 0; i < nx; i++) {
      const v = j * (nx + 1) + i;
      faces.push([v, v + 1, v + nx + 2, v + nx + 1]);
    }
  }
  return { verts, faces, creases: [] };
}

/** Caps a ring of vertices about a new centre vertex: quads, and a triangle last for an odd ring. */
function cap(verts: V3[], faces: number[][], ring: number[], centre: V3, up: boolean): void {
  const c = verts.length;
  verts.push(centre);
  const n = ring.length;
  const r = (i: number): number => ring[i % n];
  for (let i = 0; i < n; i += 2) {
    const f = i + 1 < n ? [c, r(i + 2), r(i + 1), r(i)] : [c, r(i + 1), r(i)];
    faces.push(up ? f.reverse() : f);
  }
}

function rings(kind: 'cylinder' | 'sphere', params: PrimParams): Cage {
  const verts: V3[] = [];
  const faces: number[][] = [];
  const r = params.size[0] / 2;
  const sphere = kind === 'sphere';
  const around = sphere ? Math.max(4, 2 * Math.ceil(count(params.faces[0]) / 2)) : Math.max(3, count(params.faces[0]));
  const along = sphere ? Math.max(2, count(params.faces[1])) : count(params.faces[1]);
  const ringRows: number[][] = [];
  const first = sphere ? 1 : 0;
  const last = sphere ? along - 1 : along;
  for (let k = first; k <= last; k++) {
    const row: number[] = [];
    for (let i = 0; i < around; i++) {
      const t = (2 * Math.PI * i) / around;
      row.push(verts.length);
      if (sphere) {
        const phi = -Math.PI / 2 + (Math.PI * k) / along;
        verts.push([r * Math.cos(phi) * Math.cos(t), r * Math.cos(phi) * Math.sin(t), r * Math.sin(phi)]);
      } else {
        verts.push([r * Math.cos(t), r * Math.sin(t), (k / along - 0.5) * params.size[1]]);
      }
    }
    ringRows.push(row);
  }
  for (let k = 0; k + 1 < ringRows.length; k++) {
    const a = ringRows[k];
    const b = ringRows[k + 1];
    for (let i = 0; i < around; i++) faces.push([a[i], a[(i + 1) % around], b[(i + 1) % around], b[i]]);
  }
  if (sphere) {
    cap(verts, faces, ringRows[0], [0, 0, -r], false);
    cap(verts, faces, ringRows[ringRows.length - 1], [0, 0, r], true);
  } else if (params.caps) {
    cap(verts, faces, ringRows[0], [0, 0, -params.size[1] / 2], false);
    cap(verts, faces, ringRows[ringRows.length - 1], [0, 0, params.size[1] / 2], true);
  }
  return { verts, faces, creases: [] };
}

function torus(params: PrimParams): Cage {
  const a = Math.max(3, count(params.faces[0]));
  const b = Math.max(3, count(params.faces[1]));
  const R = params.size[0] / 2;
  const rho = params.size[1] / 2;
  const verts: V3[] = [];
  const faces: number[][] = [];
  for (let i = 0; i < a; i++) {
    for (let j = 0; j < b; j++) {
      const s = (2 * Math.PI * i) / a;
      const t = (2 * Math.PI * j) / b;
      verts.push([(R + rho * Math.cos(t)) * Math.cos(s), (R + rho * Math.cos(t)) * Math.sin(s), rho * Math.sin(t)]);
    }
  }
  const at = (i: number, j: number): number => (i % a) * b + (j % b);
  for (let i = 0; i < a; i++)
    for (let j = 0; j < b; j++) faces.push([at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)]);
  return { verts, faces, creases: [] };
}

/** The primitive's cage in its own frame. */
export function primitive(params: PrimParams): Cage {
  switch (params.kind) {
    case 'box':
    case 'quadball':
      return cube(params);
    case 'plane':
      return plane(params);
    case 'cylinder':
    case 'sphere':
      return rings(params.kind, params);
    case 'torus':
      return torus(params);
  }
}

/** The cage with every vertex taken from the frame to world coordinates. */
export function placeCage(c: Cage, f: Frame): Cage {
  return {
    verts: c.verts.map((p) => toWorld(f, p)),
    faces: c.faces.map((q) => [...q]),
    creases: c.creases.map(([x, y]) => [x, y]),
  };
}

/** a's vertices, faces and creases followed by b's, b's indices shifted past a's vertices. */
export function merge(a: Cage, b: Cage): Cage {
  const n = a.verts.length;
  return {
    verts: [...a.verts, ...b.verts],
    faces: [...a.faces, ...b.faces.map((f) => f.map((v) => v + n))],
    creases: [...a.creases, ...b.creases.map(([x, y]): [number, number] => [x + n, y + n])],
  };
}
