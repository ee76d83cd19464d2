// The thread a cylindrical face takes: its axis and extent from the face's triangles, its
// diameter from the face record, shaft or hole from which way the face looks, and the nearest
// size of the thread tables. Which way the face looks comes from the triangles' winding (they
// turn counter-clockwise seen from outside the material), not from the display normals, which a
// mesh may carry as zeros.
import { designation, nearestThread, threadClasses } from '../../model/threads';
import { add, cross, dot, normalize, scale, sub } from '../../model/vec';
import type { ThreadFeature, ThreadStandard, V3 } from '../../model/types';
import type { BodySource } from './scene';

/** What a thread takes from its face. */
export type ThreadFields = Pick<
  ThreadFeature,
  | 'origin'
  | 'axis'
  | 'radius'
  | 'length'
  | 'external'
  | 'pitch'
  | 'standard'
  | 'size'
  | 'series'
  | 'cls'
  | 'designation'
>;

/** The thread fields of cylindrical face `face` of body `body`; null for another face or a face without triangles. */
export function threadFromFace(
  scene: BodySource,
  body: number,
  face: number,
  standard: ThreadStandard,
): ThreadFields | null {
  const mesh = scene.pickBodies()[body];
  const rec = mesh?.faces[face];
  if (!mesh || !rec || rec.type !== 'cylinder') return null;
  const axisPt: V3 = [...rec.axisPt];
  const dir = normalize([...rec.dir]);
  const { positions: pos, indices: idx, triFace } = mesh;
  const at = (k: number): V3 => [pos[3 * k], pos[3 * k + 1], pos[3 * k + 2]];
  let lo = Infinity;
  let hi = -Infinity;
  let external: boolean | null = null;
  for (let t = 0; t * 3 + 2 < idx.length; t++) {
    if (triFace[t] !== face) continue;
    const tri = [at(idx[3 * t]), at(idx[3 * t + 1]), at(idx[3 * t + 2])];
    for (const v of tri) {
      const s = dot(sub(v, axisPt), dir);
      lo = Math.min(lo, s);
      hi = Math.max(hi, s);
    }
    if (external === null) {
      const outward = cross(sub(tri[1], tri[0]), sub(tri[2], tri[0]));
      const radial = sub(sub(tri[0], axisPt), scale(dir, dot(sub(tri[0], axisPt), dir)));
      const k = dot(outward, radial);
      // a sliver of no area says nothing; the next triangle decides
      if (k !== 0) external = k > 0;
    }
  }
  if (lo > hi) return null;
  external ??= false;
  const t = nearestThread(standard, 2 * rec.radius, external);
  const cls = threadClasses(standard, external)[0];
  return {
    origin: add(axisPt, scale(dir, lo)),
    axis: dir,
    radius: rec.radius,
    length: hi - lo,
    external,
    pitch: t.pitch,
    standard,
    size: t.size,
    series: t.series,
    cls,
    designation: designation(t, cls),
  };
}
