// Hand-built meshes and a stand-in scene for the tests of the picking rules: a flat square face,
// a cylinder whose triangles face out (a shaft) or in (a hole) with all-zero display normals, edge
// polylines (straight, bowed, circular), and a scene that answers picks and snaps as told.
import type { FaceInfo } from '../../model/report';
import type { Command } from '../../model/session';
import { useStore } from '../../model/store';
import type { Feature, V3 } from '../../model/types';
import type { Hit, PickWant } from '../pick/types';
import type { PickHost } from '../rules/context';
import type { Ray, RuleBody, RuleScene } from '../rules/scene';

export const planeFace = (normal: V3 = [0, 0, 1]): FaceInfo => ({
  type: 'plane',
  center: [0, 0, 0],
  dir: normal,
  axisPt: [0, 0, 0],
  radius: 0,
});

/** A polyline from points. */
export const poly = (pts: V3[]) => new Float32Array(pts.flat());

/** n + 1 points along x from 0 to len, the middle ones lifted in y by a bow of `bow`. */
export function bowed(len: number, n: number, bow: number): Float32Array {
  return poly(Array.from({ length: n + 1 }, (_, i) => [(len * i) / n, bow * Math.sin((Math.PI * i) / n), 0] as V3));
}

/** n points round a circle in the plane through `c` square to z (an open arc when `sweep` < 2π). */
export function arc(c: V3, r: number, n: number, sweep = 2 * Math.PI): Float32Array {
  return poly(
    Array.from({ length: n }, (_, i) => {
      const a = (sweep * i) / (sweep >= 2 * Math.PI ? n : n - 1);
      return [c[0] + r * Math.cos(a), c[1] + r * Math.sin(a), c[2]] as V3;
    }),
  );
}

/**
 * A square face 10 × 10 in z = 0 (face 0, normal up) with its four edges: edge 0 along x from
 * the origin, edge 1 along y at x = 10, and so on.
 */
export function squareBody(): RuleBody {
  return {
    positions: new Float32Array([0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0]),
    indices: new Uint32Array([0, 1, 2, 0, 2, 3]),
    triFace: new Uint32Array([0, 0]),
    faces: [planeFace()],
    edges: [
      poly([
        [0, 0, 0],
        [10, 0, 0],
      ]),
      poly([
        [10, 0, 0],
        [10, 10, 0],
      ]),
      poly([
        [10, 10, 0],
        [0, 10, 0],
      ]),
      poly([
        [0, 10, 0],
        [0, 0, 0],
      ]),
    ],
  };
}

/**
 * A cylinder of radius r about the z axis from z0 to z1 as face 0, its triangles turning
 * counter-clockwise seen from outside the material: a shaft faces out, a hole faces the axis.
 * The display normals are all zero, as a mesh without surface parameters carries them.
 */
export function cylinderBody(r: number, z0: number, z1: number, shaft: boolean, segments = 24): RuleBody {
  const pos: number[] = [];
  for (let i = 0; i < segments; i++) {
    const a = (2 * Math.PI * i) / segments;
    pos.push(r * Math.cos(a), r * Math.sin(a), z0, r * Math.cos(a), r * Math.sin(a), z1);
  }
  const idx: number[] = [];
  for (let i = 0; i < segments; i++) {
    const j = (i + 1) % segments;
    const [a, b, c, d] = [2 * i, 2 * j, 2 * j + 1, 2 * i + 1];
    // outward: a → b → c seen from outside turns counter-clockwise
    if (shaft) idx.push(a, b, c, a, c, d);
    else idx.push(a, c, b, a, d, c);
  }
  return {
    positions: new Float32Array(pos),
    indices: new Uint32Array(idx),
    triFace: new Uint32Array(idx.length / 3),
    faces: [{ type: 'cylinder', center: [0, 0, (z0 + z1) / 2], dir: [0, 0, 1], axisPt: [0, 0, 0], radius: r }],
    edges: [arc([0, 0, z0], r, segments), arc([0, 0, z1], r, segments)],
  };
}

/** A scene that answers from what the test sets: the bodies, the hit at any screen point, a snap. */
export class FakeScene implements RuleScene {
  bodies: RuleBody[] = [];
  hitAt: (x: number, y: number, want: PickWant) => Hit | null = () => null;
  snap: V3 | null = null;
  ray: Ray = { origin: [0, 0, 100], dir: [0, 0, -1] };
  view: V3 = [0, 0, -1];
  picks: { x: number; y: number; want: PickWant }[] = [];
  pickBodies = () => this.bodies;
  pick(x: number, y: number, want: PickWant) {
    this.picks.push({ x, y, want });
    return this.hitAt(x, y, want);
  }
  snapVertex = () => this.snap;
  /** the screen is the world's x and y */
  toScreen = (p: V3) => ({ x: p[0], y: p[1] });
  cursorRay = () => this.ray;
  viewDir = () => this.view;
}

/** A pick host over a fake scene that records the sketches it starts. */
export function fakeHost(scene = new FakeScene()) {
  const started: Parameters<PickHost['startSketch']>[] = [];
  const host: PickHost = { scene, startSketch: (...a) => void started.push(a) };
  return { host, scene, started };
}

/** Runs a command with this draft (as its start record too, unless given). */
export function runCommand(draft: Feature, pick: Command['pick'], extra: Partial<Command> = {}): void {
  useStore.setState({ command: { kind: draft.type as Command['kind'], draft, pick, start: draft, ...extra } });
}

export const draftOf = () => useStore.getState().command!.draft;
