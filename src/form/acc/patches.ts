// The smooth surface of a cage as bicubic Bezier patches, built exactly as the service builds the
// body: the cleaning, zero or two Catmull-Clark steps, the cage topology with its sharp edges and
// vertex kinds, the corner, edge and interior points with the tangent-plane projection, and 16
// poles per quad. Each patch is traced back to the caller's face it came from.
//
// A drag moves vertices and keeps the faces and creases, so everything that depends only on those
// (the refined faces, edges, vertex kinds, valences, which points average which) is worked out once
// per cage topology and kept; a drag step then only runs the arithmetic on the positions around
// the moved vertices, in the same order of operations as the service, so the poles come out the
// same to the last bit.
import type { V3 } from '../../model/types';
import { ekPair } from '../cage/types';
import { allPoles, movePoles, polePlan, polePoints, type PolePlan, type PolePoints } from './poles';
import { Marks, movedFrom, refineMoved, refinePositions, type StepMarks } from './refine';
import { cleanFace, Topo } from './topo';

export interface CageData {
  verts: V3[];
  faces: number[][];
  creases?: [number, number][];
}

export interface Patches {
  /** 48 numbers per patch: its 16 poles P(i, j) at 4i + j, x, y, z each */
  poles: Float64Array;
  count: number;
  /** the caller's face of each patch */
  face: number[];
  /** Catmull-Clark steps taken: 0 or 2 */
  levels: number;
}

interface Clean {
  verts: V3[];
  faces: number[][];
  creases: Set<string>;
}

function irregular(t: Topo): boolean {
  return t.faces.some((f, fi) => f.some((v) => t.valence(fi, v) !== 4));
}

/** Positions as x, y, z per point. */
function flat(verts: readonly V3[]): Float64Array {
  const out = new Float64Array(3 * verts.length);
  verts.forEach((p, v) => {
    out[3 * v] = p[0];
    out[3 * v + 1] = p[1];
    out[3 * v + 2] = p[2];
  });
  return out;
}

/**
 * One Catmull-Clark step of a cleaned cage: the refined cage and the old face of every new face.
 * Edges are numbered in the order the faces first name them; only the numbering of the new points
 * differs from the service's, never the points.
 */
export function subdivideOnce(cage: Clean): { cage: Clean; parent: number[] } {
  const topo = new Topo(cage.verts.length, cage.faces, [...cage.creases].map(ekPair));
  const P = refinePositions(topo, flat(cage.verts));
  const next = topo.refined();
  const verts: V3[] = [];
  for (let v = 0; v < next.nVerts; v++) verts.push([P[3 * v], P[3 * v + 1], P[3 * v + 2]]);
  const creases = new Set(next.creases.map(([a, b]) => (a < b ? `${a},${b}` : `${b},${a}`)));
  return { cage: { verts, faces: next.faces, creases }, parent: next.parent };
}

/** Everything cagePatches needs besides the positions, for one cage topology. */
interface Plan {
  /** what it was made from: the vertex count, the faces and the creases as the caller gave them */
  nVerts: number;
  faceKey: number[];
  creaseKey: number[];
  /** the topologies refined in turn (none, or two) */
  steps: Topo[];
  levels: number;
  face: number[];
  poles: PolePlan;
}

const faceKeyOf = (faces: readonly (readonly number[])[]): number[] => faces.flatMap((f) => [f.length, ...f]);
const creaseKeyOf = (creases: readonly (readonly [number, number])[]): number[] => creases.flatMap(([a, b]) => [a, b]);

/** Whether a plan was made from these very faces and creases (compared by value, not identity). */
function fits(plan: Plan, data: CageData): boolean {
  if (plan.nVerts !== data.verts.length) return false;
  const fk = plan.faceKey;
  let at = 0;
  for (const f of data.faces) {
    if (fk[at++] !== f.length) return false;
    for (const v of f) if (fk[at++] !== v) return false;
  }
  if (at !== fk.length) return false;
  const ck = plan.creaseKey;
  const creases = data.creases ?? [];
  if (ck.length !== 2 * creases.length) return false;
  for (let i = 0; i < creases.length; i++)
    if (ck[2 * i] !== creases[i][0] || ck[2 * i + 1] !== creases[i][1]) return false;
  return true;
}

function makePlan(data: CageData): Plan | undefined {
  // the caller's faces that keep three different vertices, in order: the i-th cleaned face is theirs
  const kept: number[] = [];
  const faces: number[][] = [];
  data.faces.forEach((f, fi) => {
    const c = cleanFace(f);
    if (c.length >= 3) {
      faces.push(c);
      kept.push(fi);
    }
  });
  if (!faces.length) return undefined;
  const creases = data.creases ?? [];
  let topo = new Topo(data.verts.length, faces, creases);
  let trace = kept;
  const steps: Topo[] = [];
  if (faces.some((f) => f.length !== 4) || irregular(topo)) {
    for (let step = 0; step < 2; step++) {
      const next = topo.refined();
      steps.push(topo);
      trace = next.parent.map((p) => trace[p]);
      topo = new Topo(next.nVerts, next.faces, next.creases);
    }
  }
  return {
    nVerts: data.verts.length,
    faceKey: faceKeyOf(data.faces),
    creaseKey: creaseKeyOf(creases),
    steps,
    levels: steps.length,
    face: trace,
    poles: polePlan(topo),
  };
}

/** What an update of a CageSurface changed. */
export interface SurfaceChange {
  /** the faces or creases changed (or it is the first cage): the patches may be others now */
  topology: boolean;
  /** the patches whose poles changed, or 'all' */
  patches: number[] | 'all';
}

const stepMarks = (t: { nVerts: number; faces: unknown[]; edgeA: unknown[] }): StepMarks => ({
  faces: new Marks(t.faces.length),
  verts: new Marks(t.nVerts),
  edges: new Marks(t.edgeA.length),
});

/**
 * The patches of one cage kept across edits. The topology's plan and every point worked out on
 * the way to the poles are kept, so an edit that moves a few vertices works out again only the
 * points and patches around them, in the same order of operations as a whole recompute: the poles
 * always equal those of a fresh cagePatches to the last bit.
 */
export class CageSurface {
  private plan: Plan | undefined;
  /** the positions at every level: the caller's, then after each refinement */
  private at: Float64Array[] = [];
  private marks: StepMarks[] = [];
  private pts: PolePoints | undefined;
  /** 48 numbers per patch: its 16 poles P(i, j) at 4i + j, x, y, z each */
  poles = new Float64Array(0);

  get count(): number {
    return this.plan ? this.plan.face.length : 0;
  }

  /** The caller's face of each patch. */
  get face(): readonly number[] {
    return this.plan ? this.plan.face : [];
  }

  /** Catmull-Clark steps taken: 0 or 2. */
  get levels(): number {
    return this.plan ? this.plan.levels : 0;
  }

  /**
   * Takes the cage's current state. With the same faces and creases as before only the moved
   * vertices are followed through, unless incremental is false or most of them moved.
   */
  update(data: CageData, incremental = true): SurfaceChange {
    const plan = this.plan;
    if (!plan || !fits(plan, data)) return this.rebuild(data);
    const P = this.at[0];
    const moved: number[] = [];
    data.verts.forEach((p, v) => {
      if (movedFrom(P, v, p[0], p[1], p[2])) moved.push(v);
    });
    if (!incremental || 4 * moved.length > data.verts.length) {
      this.at[0] = flat(data.verts);
      this.recompute();
      return { topology: false, patches: 'all' };
    }
    for (const v of moved) {
      const p = data.verts[v];
      P[3 * v] = p[0];
      P[3 * v + 1] = p[1];
      P[3 * v + 2] = p[2];
    }
    let front = moved;
    plan.steps.forEach((step, i) => {
      front = refineMoved(step, this.at[i], this.at[i + 1], front, this.marks[i]);
    });
    const last = plan.steps.length;
    return {
      topology: false,
      patches: movePoles(plan.poles, this.at[last], this.pts!, this.poles, front, this.marks[last]),
    };
  }

  /** A copy of the current patches. */
  patches(): Patches {
    return { poles: this.poles.slice(), count: this.count, face: this.face.slice(), levels: this.levels };
  }

  private rebuild(data: CageData): SurfaceChange {
    this.plan = makePlan(data);
    this.at = [flat(data.verts)];
    if (!this.plan) {
      this.marks = [];
      this.pts = undefined;
      this.poles = new Float64Array(0);
      return { topology: true, patches: 'all' };
    }
    const plan = this.plan;
    this.marks = [...plan.steps.map(stepMarks), stepMarks(plan.poles)];
    this.pts = polePoints(plan.poles);
    this.poles = new Float64Array(48 * plan.face.length);
    this.recompute();
    return { topology: true, patches: 'all' };
  }

  private recompute(): void {
    const plan = this.plan!;
    plan.steps.forEach((step, i) => (this.at[i + 1] = refinePositions(step, this.at[i])));
    allPoles(plan.poles, this.at[plan.steps.length], this.pts!, this.poles);
  }
}

const shared = new CageSurface();

/** The patches of a cage; the topology of the last cage asked for is kept for the next call. */
export function cagePatches(data: CageData): Patches {
  shared.update(data);
  return shared.patches();
}
