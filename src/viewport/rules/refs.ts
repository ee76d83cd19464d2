// Turning hits into references that outlive the meshes they were picked on: edges and faces as a
// point on them with a direction (`SubRef`), straight lines, the sources work geometry follows
// (`GeoSrc`) and the picks of a work axis (`AxisRef`). Lookups of sketches and 3D sketches go
// through the feature list the caller hands in (the part's features and the running draft).
import { planeFromFace } from '../../model/planes';
import { add, cross, len, normalize, scale, sub } from '../../model/vec';
import type { AxisRef, Feature, GeoSrc, Line3, SubRef, V3 } from '../../model/types';
import type { Hit } from '../pick/types';
import { chordOfEdge, circleOfEdge, pointCount, pointOf } from './polyline';
import type { RuleBody } from './scene';

/** The index of the 3D sketch point a hit names ("vertex:<i>"), or null for a segment. */
export function vertexOfHit(hit: Hit): number | null {
  const m = /^vertex:(\d+)$/.exec(hit.label ?? '');
  return m ? Number(m[1]) : null;
}

/**
 * The segment a hit on point i of a 3D sketch of `count` points reports: the one that starts at
 * the point, or the last one for the last point; none for a sketch of a single point, which has
 * no segment at all.
 */
export function segmentOfPoint(i: number, count: number): number | undefined {
  return count < 2 ? undefined : Math.max(0, Math.min(i, count - 2));
}

/** The segment index of a 3D sketch hit that names a segment (not a point), or null. */
function segmentOfHit(hit: Hit): number | null {
  if (hit.kind !== 'sketch3d' || vertexOfHit(hit) !== null) return null;
  return hit.index !== undefined && Number.isInteger(hit.index) && hit.index >= 0 ? hit.index : null;
}

const edgeOf = (bodies: readonly RuleBody[], hit: Hit): ArrayLike<number> | undefined =>
  hit.body === undefined || hit.index === undefined ? undefined : bodies[hit.body]?.edges[hit.index];

const faceOf = (bodies: readonly RuleBody[], hit: Hit) =>
  hit.body === undefined || hit.index === undefined ? undefined : bodies[hit.body]?.faces[hit.index];

/** The record of feature `id` of kind `type`, or undefined. */
export function featureOf<K extends Feature['type']>(
  features: readonly Feature[],
  id: string | undefined,
  type: K,
): Extract<Feature, { type: K }> | undefined {
  const f = features.find((x) => x.id === id);
  return f && f.type === type ? (f as Extract<Feature, { type: K }>) : undefined;
}

/**
 * An edge or face as the kernel finds it again: the hit point with the straight edge's direction,
 * the circular edge's normal, the cylinder's axis, the plane's normal or, for a face of any other
 * surface, its normal where it was clicked; other edges only by the point.
 */
export function refOf(bodies: readonly RuleBody[], hit: Hit): SubRef {
  const ref: SubRef = { body: hit.body ?? 0, p: [...hit.point] as V3 };
  if (hit.kind === 'edge') {
    const poly = edgeOf(bodies, hit);
    if (!poly) return ref;
    const chord = chordOfEdge(poly);
    if (chord) return { ...ref, d: normalize(chord.dir) };
    const circle = circleOfEdge(poly);
    if (circle) return { ...ref, d: circle.normal };
    return ref;
  }
  if (hit.kind === 'face') {
    const face = faceOf(bodies, hit);
    if (face?.type === 'cylinder') return { ...ref, d: normalize(face.dir) };
    if (face?.type === 'plane' || hit.normal) return { ...ref, d: normalize(hit.normal ?? face!.dir) };
    if (hit.surfaceNormal) return { ...ref, d: normalize(hit.surfaceNormal) };
  }
  return ref;
}

/** A point of a 2D sketch's plane in space. */
function onSketchPlane(plane: { origin: V3; xDir: V3; normal: V3 }, q: [number, number]): V3 {
  const y = cross(plane.normal, plane.xDir);
  return add(plane.origin, add(scale(plane.xDir, q[0]), scale(y, q[1])));
}

/**
 * The straight line of a hit: a work axis, a 3D sketch segment, a straight edge's chord or a
 * sketch line placed by its plane; null for anything else.
 */
export function lineOfHit(bodies: readonly RuleBody[], features: readonly Feature[], hit: Hit): Line3 | null {
  switch (hit.kind) {
    case 'workAxis':
      return hit.axis ? { origin: [...hit.axis.origin] as V3, dir: [...hit.axis.dir] as V3 } : null;
    case 'sketch3d': {
      const seg = segmentOfHit(hit);
      if (seg === null) return null;
      const pts = featureOf(features, hit.sketch, 'sketch3d')?.points;
      const a = pts?.[seg];
      const b = pts?.[seg + 1];
      return a && b ? { origin: [...a] as V3, dir: sub(b, a) } : null;
    }
    case 'edge': {
      const poly = edgeOf(bodies, hit);
      return poly ? chordOfEdge(poly) : null;
    }
    case 'sketchLine': {
      const sk = featureOf(features, hit.sketch, 'sketch');
      const g = sk?.geom.find((x) => x.id === hit.geom);
      if (!sk || !g || g.k !== 'line' || !g.a || !g.b) return null;
      const a = onSketchPlane(sk.plane, g.a);
      return { origin: a, dir: sub(onSketchPlane(sk.plane, g.b), a) };
    }
    default:
      return null;
  }
}

/** Where a picked line came from, so that what is made on it follows it; null when nothing can. */
export function lineSrc(bodies: readonly RuleBody[], hit: Hit): GeoSrc | null {
  if (hit.kind === 'workAxis' && hit.sketch) return { el: 'workAxis', id: hit.sketch };
  const seg = segmentOfHit(hit);
  if (seg !== null && hit.sketch) return { el: 'sk3', sketch: hit.sketch, seg };
  if (hit.kind === 'sketchLine' && hit.sketch && hit.geom)
    return { el: 'sketchLine', sketch: hit.sketch, geom: hit.geom };
  if (hit.kind === 'edge') {
    const poly = edgeOf(bodies, hit);
    const chord = poly && chordOfEdge(poly);
    if (chord) return { el: 'edge', body: hit.body ?? 0, p: [...hit.point] as V3, d: normalize(chord.dir) };
  }
  return null;
}

/** Points this close are the same point. */
const SAME_POINT = 1e-5;

/** Where a picked point came from: a work point, a 3D sketch point or a corner of a body; null otherwise. */
export function pointSrc(bodies: readonly RuleBody[], features: readonly Feature[], p: V3): GeoSrc | null {
  const near = (q: V3) => len(sub(q, p)) < SAME_POINT;
  for (const f of features) if (f.type === 'workPoint' && near(f.point)) return { el: 'workPoint', id: f.id };
  for (const f of features) {
    if (f.type !== 'sketch3d') continue;
    const i = f.points.findIndex(near);
    if (i >= 0) return { el: 'sk3', sketch: f.id, vertex: i };
  }
  for (let b = 0; b < bodies.length; b++) {
    for (const poly of bodies[b]?.edges ?? []) {
      const n = pointCount(poly);
      if (n < 1) continue;
      const ends = [pointOf(poly, 0), pointOf(poly, n - 1)];
      const end = ends.find(near);
      if (end) return { el: 'vertex', body: b, p: end };
    }
  }
  return null;
}

/** A point pick with its source when it has one. */
function pointRef(p: V3, src: GeoSrc | null): AxisRef {
  return src ? { kind: 'point', p, src } : { kind: 'point', p };
}

/**
 * A hit as one pick of a work axis: a point, a plane or a line (with the words the panel shows
 * for it); null for what cannot make an axis.
 */
export function axisRefOfHit(bodies: readonly RuleBody[], features: readonly Feature[], hit: Hit): AxisRef | null {
  const p = [...hit.point] as V3;
  const body = hit.body ?? 0;
  switch (hit.kind) {
    case 'point':
      return pointRef(p, pointSrc(bodies, features, p));
    case 'plane':
      return hit.plane ? { kind: 'plane', plane: hit.plane, at: p } : null;
    case 'face': {
      const face = faceOf(bodies, hit);
      if (face?.type === 'cylinder') {
        const dir = normalize(face.dir);
        const src: GeoSrc = { el: 'face', body, p, d: dir };
        return { kind: 'line', origin: [...face.axisPt] as V3, dir, what: 'axis of the round face', src };
      }
      if (face?.type === 'plane' || hit.normal) {
        const normal = normalize(hit.normal ?? face!.dir);
        const src: GeoSrc = { el: 'face', body, p, d: normal };
        return { kind: 'plane', plane: planeFromFace(p, normal), at: p, src };
      }
      return null;
    }
    case 'edge': {
      const poly = edgeOf(bodies, hit);
      if (!poly) return null;
      const chord = chordOfEdge(poly);
      if (chord) {
        const dir = normalize(chord.dir);
        return { kind: 'line', origin: chord.origin, dir, what: 'on the edge', src: { el: 'edge', body, p, d: dir } };
      }
      const circle = circleOfEdge(poly);
      if (circle) {
        const src: GeoSrc = { el: 'edge', body, p, d: circle.normal };
        return { kind: 'line', origin: circle.centre, dir: circle.normal, what: "through the circle's centre", src };
      }
      return null;
    }
    case 'workAxis': {
      const line = lineOfHit(bodies, features, hit);
      const src = lineSrc(bodies, hit);
      if (!line) return null;
      const ref: AxisRef = { kind: 'line', origin: line.origin, dir: normalize(line.dir), what: 'along the work axis' };
      return src ? { ...ref, src } : ref;
    }
    case 'sketch3d': {
      const vertex = vertexOfHit(hit);
      if (vertex !== null) return pointRef(p, hit.sketch ? { el: 'sk3', sketch: hit.sketch, vertex } : null);
      return lineRef(bodies, features, hit);
    }
    case 'sketchLine':
      return lineRef(bodies, features, hit);
    default:
      return null;
  }
}

function lineRef(bodies: readonly RuleBody[], features: readonly Feature[], hit: Hit): AxisRef | null {
  const line = lineOfHit(bodies, features, hit);
  if (!line) return null;
  const ref: AxisRef = { kind: 'line', origin: line.origin, dir: normalize(line.dir), what: 'on the line' };
  const src = lineSrc(bodies, hit);
  return src ? { ...ref, src } : ref;
}
