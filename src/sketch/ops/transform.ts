// One transform behind move, copy, rotate, scale, mirror and both patterns: the points of the
// chosen entities mapped through a point function, in place or as tied copies.
import type { SkConstraint, SkEntity, V2 } from '../../model/types';
import { dot, sub, unit } from './geom';
import { mapPoints, pointsOf, type SketchWork } from './work';

export interface TransformOptions {
  copy?: boolean;
  /** radians turned (ellipse rotations, spline tangents, which orientation ties copies keep) */
  rot?: number;
  scale?: number;
  /** the entities are mirrored about `mirrorLine` */
  mirror?: boolean;
  mirrorLine?: string;
}

const SIZE_KINDS = new Set(['distance', 'radius', 'diameter', 'hDistance', 'vDistance']);
const SHAPE_TIES = new Set(['tangent', 'perpendicular', 'parallel', 'concentric', 'collinear']);

/**
 * A spline tangent turned and mirrored with its spline. Tangents are derivatives along the chord
 * length, which grows with a uniform scale as the points do, so a scale leaves them as they are
 * and the scaled spline stays exactly similar.
 */
function mapTangent(t: V2, rot: number, mirror: V2 | null): V2 {
  let [x, y] = t;
  if (mirror) {
    // reflect about the mirror line's direction
    const k = 2 * dot([x, y], mirror);
    [x, y] = [k * mirror[0] - x, k * mirror[1] - y];
  }
  const c = Math.cos(rot);
  const s = Math.sin(rot);
  return [c * x - s * y, s * x + c * y];
}

export function transform(w: SketchWork, ids: string[], f: (p: V2) => V2, o: TransformOptions = {}): boolean {
  const scale = o.scale ?? 1;
  const rot = o.rot ?? 0;
  const ents = ids
    .filter((id) => !(o.mirror && id === o.mirrorLine))
    .map((id) => w.entity(id))
    .filter((e): e is SkEntity => !!e);
  if (ents.length === 0) return false;
  const mline = o.mirror && o.mirrorLine ? w.entity(o.mirrorLine) : undefined;
  const mdir = mline?.kind === 'line' ? unit(sub(w.at(mline.p2), w.at(mline.p1))) : null;
  const mangle = mdir ? Math.atan2(mdir[1], mdir[0]) : 0;

  const pts: string[] = [];
  for (const e of ents) for (const p of pointsOf(e)) if (!pts.includes(p)) pts.push(p);

  const reshape = (e: SkEntity): SkEntity => {
    let out: SkEntity = e;
    if (out.kind === 'circle') out = { ...out, r: out.r * scale };
    if (out.kind === 'text') out = { ...out, size: out.size * scale };
    if (out.kind === 'ellipse') {
      const turned = o.mirror ? -out.rot + 2 * mangle : out.rot + rot;
      out = { ...out, r1: out.r1 * scale, r2: out.r2 * scale, rot: turned };
    }
    if (out.kind === 'arc' && o.mirror) out = { ...out, p1: out.p2, p2: out.p1 };
    if (out.kind === 'spline' && out.tangents) {
      out = {
        ...out,
        tangents: out.tangents.map((t) => (t ? mapTangent(t, rot, o.mirror ? mdir : null) : null)),
      };
    }
    return out;
  };

  if (!o.copy) {
    const moved = new Set<string>();
    for (const id of pts) {
      const p = w.point(id);
      if (!p || p.fixed || id === 'o') continue;
      [p.x, p.y] = f([p.x, p.y]);
      moved.add(id);
    }
    const chosen = new Set(ents.map((e) => e.id));
    w.sk.entities = w.sk.entities.map((e) => (chosen.has(e.id) ? reshape(e) : e));
    const touched = new Set([...chosen, ...pts]);
    w.sk.constraints = w.sk.constraints.filter((c) => {
      if (c.kind === 'fix' && moved.has(c.refs[0])) return false;
      return !(scale !== 1 && SIZE_KINDS.has(c.kind) && c.refs.some((r) => touched.has(r)));
    });
    return true;
  }

  const pmap = new Map<string, string>();
  for (const id of pts) {
    const p = w.point(id);
    if (p) pmap.set(id, w.addPoint(f([p.x, p.y])));
  }
  const emap = new Map<string, string>();
  for (const e of ents) {
    const copy = reshape(mapPoints({ ...e, id: w.mk('e') }, (id) => pmap.get(id) ?? id));
    delete (copy as { srcM?: unknown }).srcM;
    delete (copy as { src3?: unknown }).src3;
    w.sk.entities.push(copy);
    emap.set(e.id, copy.id);
  }
  tieCopies(w, ents, pmap, emap, o, scale, rot);
  return true;
}

/** Ties a copy to its source so it follows every later edit. */
function tieCopies(
  w: SketchWork,
  ents: SkEntity[],
  pmap: Map<string, string>,
  emap: Map<string, string>,
  o: TransformOptions,
  scale: number,
  rot: number,
): void {
  if (o.mirror && o.mirrorLine) {
    for (const [src, copy] of pmap) w.addConstraint({ kind: 'symmetric', refs: [src, copy, o.mirrorLine] });
    return;
  }
  if (scale !== 1) return;
  for (const e of ents) {
    const sized = e.kind === 'circle' || e.kind === 'arc' || (e.kind === 'line' && !e.construction);
    if (sized) w.addConstraint({ kind: 'equal', refs: [e.id, emap.get(e.id)!] });
  }
  const quarter = Math.abs(Math.sin(2 * rot)) < 1e-9;
  const swap = Math.abs(Math.sin(rot)) > 0.5;
  const inCopy = (r: string): string | undefined => emap.get(r) ?? pmap.get(r);
  const extra: Omit<SkConstraint, 'id'>[] = [];
  for (const c of w.sk.constraints) {
    if (!c.refs.every((r) => inCopy(r) !== undefined)) continue;
    let kind = c.kind;
    if (kind === 'horizontal' || kind === 'vertical') {
      if (!quarter) continue;
      if (swap) kind = kind === 'horizontal' ? 'vertical' : 'horizontal';
    } else if (!SHAPE_TIES.has(kind)) continue;
    extra.push({ ...c, kind, refs: c.refs.map((r) => inCopy(r)!) });
  }
  for (const c of extra) w.addConstraint(c);
}
