// The joint solver: places every occurrence of an assembly from its joints. Placements grow along a
// tree, breadth-first from the grounded occurrences (and, for groups that touch none, from a root
// that stays put); joints that close a loop are met by adjusting the free joint values with damped
// least squares, and what still does not fit is reported. A pure function of the document: it
// reads the records, copies what it changes and never touches a store.
import { lm } from './lm';
import { chain, invert, mul, quaternion, toWorld } from './mat4';
import { alignMatrix, clampValue, dofCount, frameMatrix, jointValues, motion } from './joints';
import type { AsmDoc, Joint, M4 } from './types';

export { mat, arr, perp, frameMatrix, dofCount, motion, alignMatrix, jointMatrix, clampValue } from './joints';
export { toWorld, toLocal, dirToWorld, dirToLocal } from './mat4';
export { lm } from './lm';

export const OVER_CONSTRAINED = 'Over-constrained: this joint conflicts with the other joints of these components';

export interface SolveResult {
  T: Record<string, M4>;
  status: Record<string, string>;
  values: Record<string, number[]>;
  root: Record<string, string>;
  flipped?: string[];
}

export interface SolveOptions {
  draft?: Joint | null;
  values?: Readonly<Record<string, readonly number[]>>;
  lockValues?: ReadonlySet<string>;
}

/**
 * A joint ready for placing: its frames, and the products that do not depend on its values
 * (F2 · align and align⁻¹ · F2⁻¹), so that a placement across it costs three products.
 */
interface PlanJoint {
  joint: Joint;
  F1: M4;
  F1i: M4;
  P2: M4;
  Q: M4;
}

interface Step {
  j: number;
  /** the occurrence placed by this step, from the one placed before it */
  occ: string;
  from: string;
}

interface Group {
  key: string;
  roots: string[];
  steps: Step[];
}

interface Placement {
  T: Map<string, M4>;
  loops: number[];
  key: Map<string, string>;
  groups: Group[];
}

/** The joints that take part: not suppressed, the draft in place of its namesake, both ends real. */
function activeJoints(doc: AsmDoc, draft: Joint | null | undefined): Joint[] {
  const occs = new Set(doc.occurrences.map((o) => o.id));
  const list = doc.joints.filter((j) => !j.suppressed && (!draft || j.id !== draft.id));
  if (draft) list.push(draft);
  return list.filter((j) => occs.has(j.a?.occ) && occs.has(j.b?.occ) && j.a.occ !== j.b.occ);
}

function planOf(joints: readonly Joint[]): PlanJoint[] {
  return joints.map((joint) => {
    const F1 = frameMatrix(joint.a);
    const P2 = mul(frameMatrix(joint.b), alignMatrix(joint));
    return { joint, F1, F1i: invert(F1), P2, Q: invert(P2) };
  });
}

/** The placement of the far end of joint p, from the placement of the occurrence `from`. */
function across(p: PlanJoint, values: readonly number[], from: string, Tfrom: M4): M4 {
  const M = motion(p.joint, values);
  if (from === p.joint.b.occ) return chain(Tfrom, p.P2, M, p.F1i);
  return chain(Tfrom, p.F1, invert(M), p.Q);
}

function storedPlacements(doc: AsmDoc): Map<string, M4> {
  return new Map(doc.occurrences.map((o) => [o.id, o.T]));
}

/** The first placement: groups grown breadth-first, loop joints found. */
function place(doc: AsmDoc, plan: readonly PlanJoint[], values: readonly number[][]): Placement {
  const stored = storedPlacements(doc);
  const adj = new Map<string, number[]>(doc.occurrences.map((o) => [o.id, []]));
  plan.forEach((p, i) => {
    adj.get(p.joint.a.occ)!.push(i);
    adj.get(p.joint.b.occ)!.push(i);
  });
  const T = new Map<string, M4>();
  const key = new Map<string, string>();
  const used = new Set<number>();
  const loops: number[] = [];
  const groups: Group[] = [];

  const grow = (roots: string[], k: string) => {
    const group: Group = { key: k, roots, steps: [] };
    groups.push(group);
    const queue = [...roots];
    for (const r of roots) {
      T.set(r, stored.get(r)!);
      key.set(r, k);
    }
    while (queue.length) {
      const occ = queue.shift()!;
      for (const i of adj.get(occ) ?? []) {
        if (used.has(i)) continue;
        used.add(i);
        const j = plan[i].joint;
        const other = j.a.occ === occ ? j.b.occ : j.a.occ;
        if (T.has(other)) {
          loops.push(i);
          continue;
        }
        T.set(other, across(plan[i], values[i], occ, T.get(occ)!));
        key.set(other, k);
        group.steps.push({ j: i, occ: other, from: occ });
        queue.push(other);
      }
    }
  };

  const grounded = doc.occurrences.filter((o) => o.grounded).map((o) => o.id);
  if (grounded.length) grow(grounded, 'ground');
  const order = new Map(doc.occurrences.map((o, i) => [o.id, i]));
  for (const o of doc.occurrences) {
    if (T.has(o.id)) continue;
    const set = new Set<string>([o.id]);
    const stack = [o.id];
    while (stack.length) {
      const cur = stack.pop()!;
      for (const i of adj.get(cur) ?? []) {
        const j = plan[i].joint;
        const other = j.a.occ === cur ? j.b.occ : j.a.occ;
        if (!T.has(other) && !set.has(other)) {
          set.add(other);
          stack.push(other);
        }
      }
    }
    const movers = new Set(plan.filter((p) => set.has(p.joint.a.occ)).map((p) => p.joint.a.occ));
    const members = [...set].sort((x, y) => order.get(x)! - order.get(y)!);
    const root = members.find((m) => !movers.has(m)) ?? o.id;
    grow([root], root);
  }
  return { T, loops, key, groups };
}

/** The placements again along the recorded steps, with other values; the tree keeps its shape. */
function replay(doc: AsmDoc, plan: readonly PlanJoint[], values: readonly number[][], first: Placement) {
  const T = storedPlacements(doc);
  for (const g of first.groups) replaySteps(plan, values, g.steps, T);
  return T;
}

/** Placements by occurrence id: a Map, or a few changes over one (`Overlay`). */
interface Placements {
  get(id: string): M4 | undefined;
  set(id: string, m: M4): unknown;
}

/** The placements of a base with a few of them changed, without copying the base. */
class Overlay implements Placements {
  private readonly own = new Map<string, M4>();
  constructor(private readonly base: ReadonlyMap<string, M4>) {}
  get(id: string): M4 | undefined {
    return this.own.get(id) ?? this.base.get(id);
  }
  set(id: string, m: M4): this {
    this.own.set(id, m);
    return this;
  }
}

function replaySteps(plan: readonly PlanJoint[], values: readonly number[][], steps: readonly Step[], T: Placements) {
  for (const step of steps) T.set(step.occ, across(plan[step.j], values[step.j], step.from, T.get(step.from)!));
}

/** What a change of one joint's values reaches: the steps after it, their occurrences, its loops. */
interface Reach {
  steps: Step[];
  occs: Set<string>;
  /** indices into the placement's loop joints */
  loops: number[];
}

function reachOf(plan: readonly PlanJoint[], first: Placement, i: number): Reach {
  const steps: Step[] = [];
  const occs = new Set<string>();
  for (const g of first.groups) {
    for (const step of g.steps) {
      if (step.j === i || occs.has(step.from)) {
        steps.push(step);
        occs.add(step.occ);
      }
    }
  }
  const loops = first.loops.flatMap((l, k) => {
    const j = plan[l].joint;
    return l === i || occs.has(j.a.occ) || occs.has(j.b.occ) ? [k] : [];
  });
  return { steps, occs, loops };
}

/**
 * The residuals of a loop solve laid out as rows: `lead` rows that depend on the placements (the
 * dragged point), the loop residuals scaled by `loopScale`, then one row per free value keeping it
 * near its start.
 */
interface Layout {
  lead?: { rows: number; occ: string; at: (T: Placements) => number[] };
  loopScale: number;
  weights: readonly number[];
}

/**
 * The residual function of a loop solve over the free joints' values, and its Jacobian by central
 * differences worked out where an entry can change: a joint's value moves only the occurrences
 * placed after it and the loops that touch them, so each column replays those steps alone.
 */
function loopProblem(
  plan: readonly PlanJoint[],
  first: Placement,
  values: readonly number[][],
  free: readonly number[],
  x0: readonly number[],
  layout: Layout,
) {
  const take = (x: readonly number[]) => {
    const vals = values.map((v) => [...v]);
    let k = 0;
    for (const i of free) vals[i] = vals[i].map((_, d) => clampValue(plan[i].joint, d, x[k++]));
    return vals;
  };
  const lead = layout.lead?.rows ?? 0;
  const loopRows = (vals: readonly number[][], T: Map<string, M4>, out: number[]) => {
    for (const l of first.loops) for (const v of loopResidual(plan[l], vals[l], T)) out.push(v * layout.loopScale);
  };
  const f = (x: number[]): number[] => {
    const vals = take(x);
    const T = new Map(first.T);
    for (const g of first.groups) replaySteps(plan, vals, g.steps, T);
    const r = layout.lead ? layout.lead.at(T) : [];
    loopRows(vals, T, r);
    for (let i = 0; i < x.length; i++) r.push((x[i] - x0[i]) * layout.weights[i]);
    return r;
  };
  const reaches = new Map(free.map((i) => [i, reachOf(plan, first, i)]));
  const vars = free.flatMap((i) => values[i].map((_, d) => ({ i, d })));
  const jacobian = (x: number[], rows: number): number[][] => {
    const J: number[][] = Array.from({ length: rows }, () => new Array<number>(x.length).fill(0));
    const base = take(x);
    const T0 = new Map(first.T);
    for (const g of first.groups) replaySteps(plan, base, g.steps, T0);
    vars.forEach(({ i, d }, k) => {
      const h = 1e-4 * Math.max(1, Math.abs(x[k]));
      const reach = reaches.get(i)!;
      const side = (sign: number) => {
        const vals = [...base];
        vals[i] = [...base[i]];
        vals[i][d] = clampValue(plan[i].joint, d, x[k] + sign * h);
        const T = new Overlay(T0);
        replaySteps(plan, vals, reach.steps, T);
        const out: number[][] = reach.loops.map((l) => loopResidual(plan[first.loops[l]], vals[first.loops[l]], T));
        const at = layout.lead && reach.occs.has(layout.lead.occ) ? layout.lead.at(T) : null;
        return { out, at };
      };
      const up = side(1);
      const down = side(-1);
      reach.loops.forEach((l, n) => {
        for (let c = 0; c < 6; c++)
          J[lead + l * 6 + c][k] = ((up.out[n][c] - down.out[n][c]) * layout.loopScale) / (2 * h);
      });
      if (up.at && down.at) for (let c = 0; c < lead; c++) J[c][k] = (up.at[c] - down.at[c]) / (2 * h);
      J[lead + first.loops.length * 6 + k][k] = layout.weights[k];
    });
    return J;
  };
  return { f, jacobian, take };
}

/** How far joint p is from fitting: translation in mm and rotation as displacement at 50 mm. */
function loopResidual(p: PlanJoint, values: readonly number[], T: Placements): number[] {
  const W1 = mul(T.get(p.joint.a.occ)!, p.F1);
  const W2 = chain(T.get(p.joint.b.occ)!, p.P2, motion(p.joint, values));
  const D = mul(invert(W1), W2);
  const q = quaternion(D);
  const s = q[3] < 0 ? -2 : 2;
  return [D[12], D[13], D[14], q[0] * s * 50, q[1] * s * 50, q[2] * s * 50];
}

const clampAll = (j: Joint, v: readonly number[]) => v.map((x, i) => clampValue(j, i, x));

function solveOnce(doc: AsmDoc, opts: SolveOptions): SolveResult {
  const joints = activeJoints(doc, opts.draft);
  const plan = planOf(joints);
  const values = joints.map((j) => jointValues(j, opts.values?.[j.id] ?? j.values));
  const first = place(doc, plan, values);
  let T = first.T;
  if (first.loops.length) {
    const loopGroups = new Set(first.loops.map((i) => first.key.get(plan[i].joint.a.occ)));
    const free = plan
      .map((_, i) => i)
      .filter((i) => {
        const j = plan[i].joint;
        return loopGroups.has(first.key.get(j.a.occ)) && dofCount(j) > 0 && !opts.lockValues?.has(j.id);
      });
    if (free.length) {
      const x0 = free.flatMap((i) => values[i]);
      const n = Math.max(1, doc.joints.length);
      const index = new Map(doc.joints.map((j, i) => [j.id, i]));
      const weights = free.flatMap((i) => {
        const age = index.get(plan[i].joint.id) ?? n;
        return values[i].map(() => 1e-4 * (1 + (20 * (n - age)) / n));
      });
      const problem = loopProblem(plan, first, values, free, x0, { loopScale: 1, weights });
      const x = lm(problem.f, x0, 40, problem.jacobian);
      const vals = problem.take(x);
      for (const i of free) values[i] = vals[i];
      T = replay(doc, plan, values, first);
    }
  }
  const status: Record<string, string> = {};
  for (const i of first.loops) {
    const r = loopResidual(plan[i], values[i], T);
    if (Math.hypot(...r) > 1e-3) status[plan[i].joint.id] = OVER_CONSTRAINED;
  }
  const outValues: Record<string, number[]> = {};
  joints.forEach((j, i) => (outValues[j.id] = clampAll(j, values[i])));
  return {
    T: Object.fromEntries(T),
    status,
    values: outValues,
    root: Object.fromEntries(first.key),
  };
}

const toggled = (j: Joint): Joint => ({ ...j, flip: !j.flip });

/**
 * Places every occurrence from its joints. When a loop does not close, a revolute or cylindrical
 * joint turned end for end may be the cause: each of the latest twelve in the failing groups is
 * tried flipped once, on a copy, and the first that fits better wins.
 */
export function solve(doc: AsmDoc, opts: SolveOptions = {}): SolveResult {
  const first = solveOnce(doc, opts);
  const problems = Object.keys(first.status);
  if (!problems.length) return first;
  const joints = activeJoints(doc, opts.draft);
  const byId = new Map(joints.map((j) => [j.id, j]));
  const groups = new Set(problems.map((id) => first.root[byId.get(id)!.a.occ]));
  const candidates = joints
    .filter((j) => (j.type === 'revolute' || j.type === 'cylindrical') && groups.has(first.root[j.a.occ]))
    .reverse()
    .slice(0, 12);
  for (const c of candidates) {
    const isDraft = !!opts.draft && c.id === opts.draft.id;
    const attempt = isDraft
      ? solveOnce(doc, { ...opts, draft: toggled(c) })
      : solveOnce({ ...doc, joints: doc.joints.map((j) => (j.id === c.id ? toggled(j) : j)) }, opts);
    const now = Object.keys(attempt.status);
    if (now.length < problems.length && now.every((id) => problems.includes(id)))
      return { ...attempt, flipped: [c.id] };
  }
  return first;
}

/**
 * The joints whose motion can move an occurrence: those reached from it through joints without
 * passing a grounded occurrence (a grounded part holds still whatever turns beyond it). From a
 * grounded occurrence, every joint it reaches.
 */
function reachedJoints(doc: AsmDoc, plan: readonly PlanJoint[], occId: string): Set<number> {
  const grounded = new Set(doc.occurrences.filter((o) => o.grounded).map((o) => o.id));
  const adj = new Map<string, number[]>();
  plan.forEach((p, i) => {
    for (const o of [p.joint.a.occ, p.joint.b.occ]) {
      const list = adj.get(o);
      if (list) list.push(i);
      else adj.set(o, [i]);
    }
  });
  const reached = new Set<number>();
  const seen = new Set([occId]);
  const queue = [occId];
  while (queue.length) {
    const occ = queue.shift()!;
    for (const i of adj.get(occ) ?? []) {
      reached.add(i);
      const j = plan[i].joint;
      const other = j.a.occ === occ ? j.b.occ : j.a.occ;
      if (seen.has(other) || (grounded.has(other) && !grounded.has(occId))) continue;
      seen.add(other);
      queue.push(other);
    }
  }
  return reached;
}

/**
 * The joint values that bring the grabbed point of a dragged occurrence under the cursor, as far
 * as its joints allow; null when none of its joints can move.
 */
export function dragSolve(
  doc: AsmDoc,
  occId: string,
  grab: readonly number[],
  project: (p: readonly number[]) => readonly number[],
  cursor: readonly number[],
): Record<string, number[]> | null {
  const joints = activeJoints(doc, null);
  const plan = planOf(joints);
  const values = joints.map((j) => jointValues(j, j.values));
  const first = place(doc, plan, values);
  const group = first.key.get(occId);
  if (group === undefined) return null;
  const inGroup = plan
    .map((_, i) => i)
    .filter((i) => dofCount(plan[i].joint) > 0 && first.key.get(plan[i].joint.a.occ) === group);
  if (!inGroup.length) return null;
  const reach = reachedJoints(doc, plan, occId);
  const free = inGroup.filter((i) => reach.has(i));
  // joints of the group beyond the grounded parts keep their values, as the solve would leave them
  if (!free.length) return {};
  const x0 = free.flatMap((i) => values[i]);
  const lead = {
    rows: 2,
    occ: occId,
    at: (T: Placements) => {
      const p = project(toWorld(T.get(occId)!, grab));
      return [p[0] - cursor[0], p[1] - cursor[1]];
    },
  };
  const problem = loopProblem(plan, first, values, free, x0, { lead, loopScale: 100, weights: x0.map(() => 2e-3) });
  const vals = problem.take(lm(problem.f, x0, 12, problem.jacobian));
  return Object.fromEntries(free.map((i) => [plan[i].joint.id, vals[i]]));
}
