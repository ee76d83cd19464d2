// References that follow the model. Work geometry and sketches made on other geometry follow it
// when it changes: `relink` follows geometry of the feature list itself (3D-sketch points and
// segments, sketch lines, work axes and points, work planes) and runs on every commit;
// `followModel` follows model edges, faces and vertices to where the last rebuild found them.
// Both are pure: they return new lists and records and leave unchanged records as they were, so
// the very same record means "did not move".
import { refGeomOf, type RefGeom } from './report';
import {
  align,
  anglePlane,
  axisFromRefs,
  hingeError,
  offsetPlane,
  projectToPlane,
  rebasePlane,
  sameLine,
  samePlane,
  sameVec,
} from './planes';
import { add, copy, cross, dot, len, normalize, scale, sub } from './vec';
import type {
  AxisRef,
  Feature,
  GeoSrc,
  Line3,
  ModelGeoSrc,
  PlaneDef,
  RegionOut,
  SketchFeature,
  V3,
  WorkPlaneFeature,
} from './types';

/**
 * The sketcher's following of projected geometry, registered by the sketcher: a sketch with
 * entities projected from a 3D sketch, or from model geometry (given the sketch's reference
 * records), answers its moved copy, or null when nothing moved.
 */
export const sketchFollowers: {
  followProjected3d?: (sketch: SketchFeature, features: readonly Feature[]) => SketchFeature | null;
  followSketchModel?: (sketch: SketchFeature, refs: (RefGeom | null)[]) => SketchFeature | null;
  /** the features using sketch `id` moved from its regions `before` onto `after`, as Finish does */
  remapDependants?: (
    features: readonly Feature[],
    id: string,
    before: readonly RegionOut[],
    after: readonly RegionOut[],
  ) => Feature[];
} = {};

/** The dependants of a sketch that moved from `before` to `after` remapped onto its new regions. */
function remapFollowed(features: readonly Feature[], before: SketchFeature, after: SketchFeature): Feature[] {
  const remap = sketchFollowers.remapDependants;
  if (!remap || before === after || !before.regions?.length) return features.slice();
  return remap(features, after.id, before.regions, after.regions ?? []);
}

/** Installs the sketcher's followers in place of any before (the composition root does). */
export function installSketchFollowers(followers: typeof sketchFollowers): void {
  delete sketchFollowers.followProjected3d;
  delete sketchFollowers.followSketchModel;
  delete sketchFollowers.remapDependants;
  Object.assign(sketchFollowers, followers);
}

type Geometry = { p: V3 } | Line3 | null;

export const isModelSrc = (s: GeoSrc | undefined | null): s is ModelGeoSrc =>
  !!s && (s.el === 'edge' || s.el === 'face' || s.el === 'vertex');

export const isListSrc = (s: GeoSrc | undefined | null): s is Exclude<GeoSrc, ModelGeoSrc> =>
  !!s && (s.el === 'sk3' || s.el === 'sketchLine' || s.el === 'workAxis' || s.el === 'workPoint');

const isV3 = (v: unknown): v is V3 => Array.isArray(v) && v.length === 3 && v.every((x) => typeof x === 'number');

/** Where a list source lies now in the (partly updated) list: a point, a line, or nothing. */
function currentGeometry(src: GeoSrc, list: readonly Feature[], at: ReadonlyMap<string, number>): Geometry {
  const find = (id: string) => {
    const i = at.get(id);
    return i === undefined ? undefined : list[i];
  };
  switch (src.el) {
    case 'sk3': {
      const f = find(src.sketch);
      if (!f || f.type !== 'sketch3d' || !Array.isArray(f.points)) return null;
      const pts = f.points;
      if (src.vertex !== undefined && src.vertex !== null) {
        const p = pts[src.vertex];
        return isV3(p) ? { p: copy(p) } : null;
      }
      if (src.seg !== undefined && src.seg !== null) {
        const a = pts[src.seg];
        const b = pts[src.seg + 1];
        return isV3(a) && isV3(b) ? { origin: copy(a), dir: sub(b, a) } : null;
      }
      return null;
    }
    case 'sketchLine': {
      const f = find(src.sketch);
      if (!f || f.type !== 'sketch' || !f.plane) return null;
      const g = (f.geom ?? []).find((c) => c.id === src.geom);
      if (!g || g.k !== 'line' || !g.a || !g.b) return null;
      const { origin, xDir, normal } = f.plane;
      const y = cross(normal, xDir);
      const map = (q: [number, number]) => add(origin, add(scale(xDir, q[0]), scale(y, q[1])));
      const a = map(g.a);
      return { origin: a, dir: sub(map(g.b), a) };
    }
    case 'workAxis': {
      const f = find(src.id);
      return f && f.type === 'workAxis' && isV3(f.origin) && isV3(f.dir)
        ? { origin: copy(f.origin), dir: copy(f.dir) }
        : null;
    }
    case 'workPoint': {
      const f = find(src.id);
      return f && f.type === 'workPoint' && isV3(f.point) ? { p: copy(f.point) } : null;
    }
    default:
      return null;
  }
}

/** A pick of a work axis moved to its list source's current geometry, or the same record. */
function followListRef(r: AxisRef, g: Geometry): AxisRef {
  if (!g) return r;
  if (r.kind === 'point' && 'p' in g) return len(sub(r.p, g.p)) < 1e-9 ? r : { ...r, p: g.p };
  if (r.kind === 'line' && 'dir' in g) {
    return sameLine({ origin: r.origin, dir: r.dir }, g) ? r : { ...r, origin: g.origin, dir: align(g.dir, r.dir) };
  }
  return r;
}

/** An angled work plane turned about a new hinge, or null when the hinge does not suit its base. */
function hingedPlane(wp: WorkPlaneFeature, axis: Line3): WorkPlaneFeature | null {
  if (hingeError(wp.base, axis)) return null;
  return { ...wp, axis, plane: anglePlane(wp.base, axis, wp.angle ?? 45, wp.offset ?? 0) };
}

const differs = (a: PlaneDef, b: PlaneDef) =>
  !sameVec(a.origin, b.origin) || !sameVec(a.normal, b.normal) || !sameVec(a.xDir, b.xDir);

/**
 * One pass in timeline order; each feature reads the list as already updated, so a whole chain
 * (3D sketch, work axis, angled work plane, sketch on that plane) follows at once.
 */
export function relink(features: readonly Feature[]): Feature[] {
  const out = features.slice();
  const at = new Map<string, number>();
  out.forEach((f, i) => at.set(f.id, i));

  for (let i = 0; i < out.length; i++) {
    const f = out[i];
    if (f.type === 'workAxis' && Array.isArray(f.refs)) {
      const refs = f.refs;
      if (!refs.some((r) => isListSrc(r.src))) continue;
      const next = refs.map((r) => (isListSrc(r.src) ? followListRef(r, currentGeometry(r.src, out, at)) : r));
      if (next.every((r, k) => r === refs[k])) continue;
      const axis = axisFromRefs(next);
      if (axis && !('error' in axis)) out[i] = { ...f, refs: next, origin: axis.origin, dir: axis.dir };
    } else if (f.type === 'workPlane' && f.method === 'angle') {
      let wp = f;
      if (wp.axis && isListSrc(wp.axisSrc)) {
        const g = currentGeometry(wp.axisSrc, out, at);
        if (g && 'dir' in g && !sameLine(wp.axis, g)) {
          wp = hingedPlane(wp, { origin: g.origin, dir: align(g.dir, wp.axis.dir) }) ?? wp;
        }
      }
      if (wp.axisFrom !== undefined) {
        const k = at.get(wp.axisFrom);
        const ax = k === undefined ? undefined : out[k];
        if (ax && ax.type === 'workAxis' && isV3(ax.origin) && isV3(ax.dir)) {
          if (!wp.axis || !sameVec(wp.axis.origin, ax.origin) || !sameVec(wp.axis.dir, ax.dir)) {
            wp = hingedPlane(wp, { origin: copy(ax.origin), dir: copy(ax.dir) }) ?? wp;
          }
        }
      }
      out[i] = wp;
    } else if (f.type === 'sketch') {
      let sk = f;
      if (sk.onPlane !== undefined) {
        const k = at.get(sk.onPlane);
        const wp = k === undefined ? undefined : out[k];
        if (wp && wp.type === 'workPlane' && wp.plane && sk.plane && differs(wp.plane, sk.plane)) {
          const p = wp.plane;
          sk = { ...sk, plane: { origin: copy(p.origin), xDir: copy(p.xDir), normal: copy(p.normal) } };
        }
      }
      const projected = sk.sketch?.entities?.some((e) => (e.kind === 'line' || e.kind === 'point') && e.src3);
      if (projected && sketchFollowers.followProjected3d) sk = sketchFollowers.followProjected3d(sk, out) ?? sk;
      out[i] = sk;
      if (sk.regions !== f.regions) remapFollowed(out, f, sk).forEach((x, k) => (out[k] = x));
    }
  }
  return out;
}

/** A pick of a work axis moved to where the rebuild found its model geometry, or the same record. */
function followModelRef(r: AxisRef, g: RefGeom | null): AxisRef {
  if (!g || !isModelSrc(r.src)) return r;
  const src = r.src;
  const o: V3 = [g[1], g[2], g[3]];
  const d: V3 = [g[4], g[5], g[6]];
  const type = g[0];
  if (r.kind === 'point' && type === 5) {
    return len(sub(r.p, o)) < 1e-4 ? r : { ...r, p: o, src: { ...src, p: copy(o) } };
  }
  if (r.kind === 'line' && (type === 1 || type === 2 || type === 4)) {
    const line = { origin: o, dir: align(d, r.dir) };
    if (sameLine({ origin: r.origin, dir: r.dir }, line)) return r;
    const moved: AxisRef = { ...r, origin: line.origin, dir: line.dir };
    if (type === 1) {
      // the edge is searched from its new place next time
      const u = normalize(line.dir);
      const p = src.p ? add(o, scale(u, dot(sub(src.p, o), u))) : undefined;
      moved.src = p ? { ...src, p, d: u } : { ...src, d: u };
    }
    return moved;
  }
  if (r.kind === 'plane' && type === 3) {
    if (samePlane(r.plane, { origin: o, normal: d })) return r;
    const plane = rebasePlane(r.plane, d, o);
    const moved = { ...r, plane, at: projectToPlane(r.at, o, d) };
    if (src.p) moved.src = { ...src, p: projectToPlane(src.p, o, d) };
    return moved;
  }
  return r;
}

/** A work plane moved with its base face and hinge line, or null when it stays. */
function followWorkPlane(wp: WorkPlaneFeature, base: RefGeom | null, hinge: RefGeom | null): WorkPlaneFeature | null {
  let newBase = wp.base;
  let newBaseSrc = wp.baseSrc;
  let newAxis = wp.axis;
  if (base && base[0] === 3 && isModelSrc(wp.baseSrc) && wp.base) {
    const o: V3 = [base[1], base[2], base[3]];
    const n: V3 = [base[4], base[5], base[6]];
    if (!samePlane(wp.base, { origin: o, normal: n })) {
      newBase = rebasePlane(wp.base, n, o);
      newBaseSrc = wp.baseSrc.p ? { ...wp.baseSrc, p: projectToPlane(wp.baseSrc.p, o, n) } : wp.baseSrc;
    }
  }
  let hingeMoved = false;
  if (hinge && hinge[0] === 1 && wp.axis && isModelSrc(wp.axisSrc)) {
    const line = {
      origin: [hinge[1], hinge[2], hinge[3]] as V3,
      dir: align([hinge[4], hinge[5], hinge[6]], wp.axis.dir),
    };
    if (!sameLine(wp.axis, line)) {
      newAxis = line;
      hingeMoved = true;
    }
  }
  if (newBase === wp.base && !hingeMoved) return null;
  const method = wp.method ?? 'offset';
  if (method === 'angle' && hingeMoved && newAxis && hingeError(newBase, newAxis)) return null;
  let plane: PlaneDef;
  if (method === 'angle' && newAxis) plane = anglePlane(newBase, newAxis, wp.angle ?? 45, wp.offset ?? 0);
  else if (method === '3points') plane = wp.plane;
  else plane = offsetPlane(newBase, wp.offset ?? 0);
  const out: WorkPlaneFeature = { ...wp, base: newBase, plane };
  if (newAxis) out.axis = newAxis;
  if (newBaseSrc) out.baseSrc = newBaseSrc;
  return out;
}

/**
 * Moves sketches, work axes and work planes made on model geometry to where the last rebuild
 * found that geometry (the `refs` of each feature's status). A reference the rebuild did not find
 * (a null entry, or one with a value the service could not write) is left where it was. Answers
 * the new list, passed through `relink`, or null when nothing moved.
 */
export function followModel(
  features: readonly Feature[],
  statuses: readonly { id: string; refs?: unknown }[],
): Feature[] | null {
  const byId = new Map<string, unknown[]>();
  for (const s of statuses) if (s && Array.isArray(s.refs) && !byId.has(s.id)) byId.set(s.id, s.refs);
  let changed = false;
  const moves: [SketchFeature, SketchFeature][] = [];
  let out = features.map((f) => {
    const raw = byId.get(f.id);
    if (!raw) return f;
    const refs = raw.map(refGeomOf);
    if (f.type === 'sketch') {
      const moved = sketchFollowers.followSketchModel?.(f, refs) ?? null;
      if (moved) {
        changed = true;
        moves.push([f, moved]);
        return moved;
      }
    } else if (f.type === 'workAxis' && Array.isArray(f.refs)) {
      const old = f.refs;
      const next = old.map((r, i) => followModelRef(r, refs[i] ?? null));
      if (next.every((r, i) => r === old[i])) return f;
      const axis = axisFromRefs(next);
      if (!axis || 'error' in axis) return f;
      changed = true;
      return { ...f, refs: next, origin: axis.origin, dir: axis.dir };
    } else if (f.type === 'workPlane') {
      const moved = followWorkPlane(f, refs[0] ?? null, refs[1] ?? null);
      if (moved) {
        changed = true;
        return moved;
      }
    }
    return f;
  });
  for (const [before, after] of moves) out = remapFollowed(out, before, after);
  return changed ? relink(out) : null;
}
