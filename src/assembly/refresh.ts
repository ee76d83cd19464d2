// Keeping the open assembly in step after every change: the joints solved again (a driven joint
// walked in small steps, so the mechanism follows the path it would take by hand), the changed
// components rebuilt one at a time, and the visible occurrences composed into one result that the
// design store shows, as it shows a part. Joint origins follow their part when it is rebuilt.
import { rebuild, emptyMesh } from '../kernel/api';
import type { BodyInfo, BodyMesh, RebuildResult } from '../model/report';
import { activeFeatures, useStore } from '../model/store';
import type { Feature } from '../model/types';
import { bodyLook } from '../appearance/appearances';
import { drawOverlay } from './hooks';
import { componentMeshes } from './partMeshes';
import { nearestRigid } from './rigid';
import { arr, solve, type SolveResult } from './solve';
import { resnap } from './snap';
import { setDoc, setResult, setSolved, useAsm, type AsmTool } from './state';
import { DOFS, type AsmComponent, type AsmDoc, type Joint, type M4 } from './types';

/** An angle brought into (-180°, 180°]. */
export function wrap180(a: number): number {
  return a - 360 * Math.ceil((a - 180) / 360);
}

/** The 32-bit FNV-1a hash of a text over its UTF-16 code units, in hex, with the text's length. */
export function hashText(text: string): string {
  let h = 0x811c9dc5;
  for (let i = 0; i < text.length; i++) {
    h ^= text.charCodeAt(i);
    h = Math.imul(h, 0x01000193) >>> 0;
  }
  return `${h.toString(16)}:${text.length}`;
}

/** The features a component's part rebuilds: those before its end-of-part marker. */
export function featuresOf(comp: AsmComponent): Feature[] {
  return activeFeatures({ features: comp.part.features, marker: comp.part.marker ?? null });
}

/**
 * What a component's rebuild depends on: its effective features without visibility flags and
 * editable sketch data, so that showing, hiding or an unfinished sketch edit rebuild nothing.
 */
export function partKey(comp: AsmComponent): string {
  return JSON.stringify(featuresOf(comp), (k, v: unknown) =>
    k === 'hidden' || (k === 'sketch' && typeof v === 'object' && v !== null) ? undefined : v,
  );
}

// ---------------------------------------------------------------------------------------------
// Solving

let locked: string | null = null;
let lastSolved = new Map<string, number[]>();
/** a new document generation whenever the open assembly is replaced (open, new, tab switch) */
let generation = 0;

/** Names the joint whose values the user just set; the next refresh drives it there. */
export function lockJoint(id: string | null): void {
  locked = id;
}

/** Forgets what belonged to the assembly that was open: solved values, composition, driving. */
export function replaceAssembly(): void {
  generation++;
  locked = null;
  lastSolved = new Map();
  composeCache.clear();
}

const differs = (a: readonly number[], b: readonly number[]) =>
  a.length !== b.length || a.some((v, i) => Math.abs(v - b[i]) >= 1e-9);

/** The document with the solver's placements and joint values, keeping untouched records. */
function withSolved(doc: AsmDoc, r: SolveResult, keep?: string): AsmDoc {
  const flipped = new Set(r.flipped ?? []);
  const occurrences = doc.occurrences.map((o) => {
    const T = r.T[o.id];
    if (!T) return o;
    // placements composed over many steps drift from rigid: each is stored as the nearest one
    const next = arr(nearestRigid(T) ?? T);
    return differs(next, o.T) ? { ...o, T: next } : o;
  });
  const joints = doc.joints.map((j) => {
    const values = j.id !== keep ? r.values[j.id] : undefined;
    const flip = flipped.has(j.id);
    if (!flip && !(values && differs(values, j.values))) return j;
    const next: Joint = { ...j };
    if (flip) next.flip = !j.flip;
    if (values && differs(values, j.values)) next.values = values;
    return next;
  });
  return { ...doc, occurrences, joints };
}

/** The document as it was before the running command, for the joints and occurrences it had. */
function beforeCommand(doc: AsmDoc, before: AsmDoc): AsmDoc {
  const joints = new Map(before.joints.map((j) => [j.id, j]));
  const occs = new Map(before.occurrences.map((o) => [o.id, o]));
  return {
    ...doc,
    joints: doc.joints.map((j) => {
      const old = joints.get(j.id);
      return old ? { ...j, values: old.values, flip: old.flip } : j;
    }),
    occurrences: doc.occurrences.map((o) => {
      const old = occs.get(o.id);
      return old ? { ...o, T: old.T } : o;
    }),
  };
}

/** How many steps a driven joint takes from `prev` to `now`: 5° or 2 mm each, at most 144. */
export function driveSteps(
  joint: Joint,
  prev: readonly number[],
  now: readonly number[],
): { change: number[]; n: number } {
  const dofs = DOFS[joint.type];
  let n = 0;
  const change = now.map((v, i) => {
    const rot = dofs[i]?.rot ?? false;
    const limited = !!joint.limits?.[i];
    const c = rot && !limited ? wrap180(v - prev[i]) : v - prev[i];
    n = Math.max(n, Math.ceil(Math.abs(c) / (rot ? 5 : 2)));
    return c;
  });
  return { change, n: Math.min(n, 144) };
}

/** Re-solves the joints, recomposes and redraws; runs after every change of the assembly. */
export function refresh(): void {
  const s = useAsm.getState();
  const doc = s.doc;
  if (!doc) return;
  const draft = s.tool?.ready && s.tool.draft ? s.tool.draft : null;
  let start = draft && s.tool?.before ? beforeCommand(doc, s.tool.before) : doc;
  const lockId = locked;
  locked = null;
  // a value typed into the joint dialog locks the draft, which stands outside the document
  const lockJ = lockId
    ? (start.joints.find((j) => j.id === lockId) ?? (draft?.id === lockId ? draft : undefined))
    : undefined;
  const lockSet = lockJ ? new Set([lockJ.id]) : undefined;
  const prev = lockJ ? lastSolved.get(lockJ.id) : undefined;
  if (lockJ && prev && prev.length === lockJ.values.length && start.joints.length > 1) {
    const { change, n } = driveSteps(lockJ, prev, lockJ.values);
    for (let k = 1; k < n; k++) {
      const values = { [lockJ.id]: prev.map((v, i) => v + (change[i] * k) / n) };
      start = withSolved(start, solve(start, { draft, values, lockValues: lockSet }), lockJ.id);
    }
  }
  const r = solve(start, { draft, values: lockJ ? { [lockJ.id]: lockJ.values } : undefined, lockValues: lockSet });
  for (const j of doc.joints) lastSolved.set(j.id, r.values[j.id] ?? j.values);
  let next = withSolved(start, r);
  // the start of the solve may be a copy of the document (a command's before state, a driven
  // joint's steps): records the solve left as they are stay the document's, compared by identity
  next = {
    ...next,
    occurrences: next.occurrences.map((o, i) =>
      o === doc.occurrences[i] || differs(o.T, doc.occurrences[i].T) ? o : doc.occurrences[i],
    ),
    joints: next.joints.map((j, i) => (j === doc.joints[i] || !sameMotion(j, doc.joints[i]) ? j : doc.joints[i])),
  };
  let tool: AsmTool | undefined;
  if (draft && s.tool) {
    const values = r.values[draft.id];
    const flipped = r.flipped?.includes(draft.id);
    if ((values && differs(values, draft.values)) || flipped) {
      tool = {
        ...s.tool,
        draft: { ...draft, values: values ?? draft.values, flip: flipped ? !draft.flip : draft.flip },
      };
    }
  }
  setSolved(next, r.status, tool);
  void ensureResults();
  compose();
  drawOverlay();
}

/** Whether two states of one joint (the start of a solve is made from the document) agree. */
const sameMotion = (a: Joint, b: Joint) => !!a.flip === !!b.flip && !differs(a.values, b.values);

// ---------------------------------------------------------------------------------------------
// Composition

interface Baked {
  res: RebuildResult;
  at: string;
  meshes: BodyMesh[];
  bodies: BodyInfo[];
}

const composeCache = new Map<string, Baked>();
let map: { occ: string; body: number }[] = [];
let composing = false;

/** For every body of the composed result, in order: its occurrence and its index in the component. */
export function bodyMap(): readonly { occ: string; body: number }[] {
  return map;
}

/** True while the composition writes into the design store (its own change, not the user's). */
export function isComposing(): boolean {
  return composing;
}

function bakePoints(src: ArrayLike<number>, M: M4, asPoints: boolean): Float32Array {
  const out = new Float32Array(src.length);
  const t = asPoints ? 1 : 0;
  for (let i = 0; i + 2 < src.length; i += 3) {
    const x = src[i];
    const y = src[i + 1];
    const z = src[i + 2];
    out[i] = M[0] * x + M[4] * y + M[8] * z + M[12] * t;
    out[i + 1] = M[1] * x + M[5] * y + M[9] * z + M[13] * t;
    out[i + 2] = M[2] * x + M[6] * y + M[10] * z + M[14] * t;
  }
  return out;
}

function bakeV3(v: readonly number[], M: M4, point: boolean): [number, number, number] {
  const p = bakePoints(v, M, point);
  return [p[0], p[1], p[2]];
}

function bakeMesh(mesh: BodyMesh, M: M4): BodyMesh {
  return {
    positions: bakePoints(mesh.positions, M, true),
    normals: bakePoints(mesh.normals, M, false),
    indices: mesh.indices,
    triFace: mesh.triFace,
    faces: mesh.faces.map((f) => ({
      ...f,
      center: bakeV3(f.center, M, true),
      dir: bakeV3(f.dir, M, false),
      axisPt: bakeV3(f.axisPt, M, true),
    })),
    edges: mesh.edges.map((e) => bakePoints(e, M, true)),
  };
}

function bakeBody(body: BodyInfo, baked: BodyMesh, M: M4): BodyInfo {
  const cog =
    body.cog.length === 3 && body.cog.every((v) => typeof v === 'number')
      ? bakeV3(body.cog as number[], M, true)
      : body.cog;
  let bbox = body.bbox;
  const p = baked.positions;
  if (p.length >= 3) {
    const box = [Infinity, Infinity, Infinity, -Infinity, -Infinity, -Infinity];
    for (let i = 0; i < p.length; i += 3) {
      for (let k = 0; k < 3; k++) {
        box[k] = Math.min(box[k], p[i + k]);
        box[k + 3] = Math.max(box[k + 3], p[i + k]);
      }
    }
    bbox = box;
  }
  return { ...body, cog, bbox };
}

function sameLooks(a: Readonly<Record<string, string>>, b: Readonly<Record<string, string>>): boolean {
  const ka = Object.keys(a);
  return ka.length === Object.keys(b).length && ka.every((k) => b[k] === a[k]);
}

/** Puts the visible occurrences, moved into place, into the design store as one result. */
export function compose(): void {
  const s = useAsm.getState();
  if (!s.doc || s.editing) return;
  const comps = new Map(s.doc.components.map((c) => [c.id, c]));
  const meshes: BodyMesh[] = [];
  const bodies: BodyInfo[] = [];
  const looks: Record<string, string> = {};
  const nextMap: { occ: string; body: number }[] = [];
  const visited = new Set<string>();
  for (const occ of s.doc.occurrences) {
    const comp = comps.get(occ.comp);
    const res = comp ? s.results[comp.id]?.res : null;
    if (occ.hidden || !comp || !res) continue;
    visited.add(occ.id);
    const at = occ.T.join(',');
    let baked = composeCache.get(occ.id);
    if (!baked || baked.res !== res || baked.at !== at) {
      const bm = res.bodies.map((_, i) => bakeMesh(res.meshes[i] ?? emptyMesh(), occ.T));
      baked = { res, at, meshes: bm, bodies: res.bodies.map((b, i) => bakeBody(b, bm[i], occ.T)) };
      composeCache.set(occ.id, baked);
    }
    const hidden = new Set(comp.part.hiddenBodies ?? []);
    res.bodies.forEach((b, i) => {
      if (hidden.has(i)) return;
      const key = `${occ.id}/${b.key ?? i}`;
      meshes.push(baked.meshes[i]);
      bodies.push({ ...baked.bodies[i], key });
      const look = bodyLook(comp.part.appearances ?? {}, res.bodies, i);
      if (look !== undefined) looks[key] = look;
      nextMap.push({ occ: occ.id, body: i });
    });
  }
  for (const id of [...composeCache.keys()]) if (!visited.has(id)) composeCache.delete(id);
  map = nextMap;
  const ds = useStore.getState();
  composing = true;
  try {
    ds.showComposed({ features: [], bodies, meshes }, sameLooks(ds.appearances, looks) ? undefined : looks);
  } finally {
    composing = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Component rebuilds

let rebuilding = false;

/** Rebuilds the components whose part changed, one at a time; a second call while running returns. */
export async function ensureResults(): Promise<void> {
  if (rebuilding) return;
  rebuilding = true;
  try {
    for (;;) {
      const s = useAsm.getState();
      if (!s.doc) return;
      const editingComp = s.editing ? s.doc.occurrences.find((o) => o.id === s.editing)?.comp : undefined;
      const used = new Set(s.doc.occurrences.map((o) => o.comp));
      const comp = s.doc.components.find(
        (c) => c.id !== editingComp && used.has(c.id) && s.results[c.id]?.key !== partKey(c),
      );
      if (!comp) return;
      const key = partKey(comp);
      const gen = generation;
      let res: RebuildResult | null = null;
      let error: string | undefined;
      try {
        res = await rebuild(featuresOf(comp), { meshes: componentMeshes(comp) });
        error =
          res.features.find((f) => !f.ok)?.error ?? (res.features.some((f) => !f.ok) ? 'a feature failed' : undefined);
      } catch (e) {
        error = e instanceof Error ? e.message : String(e);
      }
      const now = useAsm.getState();
      // an assembly replaced meanwhile (open, new, another tab) never takes this answer
      if (!now.doc) return;
      if (gen !== generation) continue;
      const entry = error === undefined ? { key, res } : { key, res, error };
      setResult(comp.id, entry);
      if (error !== undefined) useStore.getState().toast(`${comp.name}: ${error}`, 'error');
      if (res) followOrigins(comp.id);
      refresh();
    }
  } finally {
    rebuilding = false;
  }
}

/** Moves the snapped joint origins on a component's occurrences onto its rebuilt part. */
export function followOrigins(compId: string): void {
  const s = useAsm.getState();
  const doc = s.doc;
  const res = s.results[compId]?.res;
  if (!doc || !res) return;
  const occs = new Set(doc.occurrences.filter((o) => o.comp === compId).map((o) => o.id));
  let moved = false;
  const follow = (origin: Joint['a']): Joint['a'] => {
    if (!occs.has(origin.occ) || !origin.snap) return origin;
    const mesh = res.meshes[origin.snap.body];
    if (!mesh) return origin;
    const r = resnap(mesh, origin);
    if (!r) return origin;
    const d = Math.hypot(r.o[0] - origin.o[0], r.o[1] - origin.o[1], r.o[2] - origin.o[2]);
    const dz = Math.hypot(r.z[0] - origin.z[0], r.z[1] - origin.z[1], r.z[2] - origin.z[2]);
    if (d + dz < 1e-7) return origin;
    moved = true;
    return { ...origin, o: r.o, z: r.z, x: r.x };
  };
  const joints = doc.joints.map((j) => {
    const a = follow(j.a);
    const b = follow(j.b);
    return a === j.a && b === j.b ? j : { ...j, a, b };
  });
  if (moved) setDoc({ ...doc, joints });
}
