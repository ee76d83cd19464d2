// Hands the benchmark sketches to planegcs: the same points, lines and circles, and each of our
// constraints as the planegcs constraint that means the same. Only the kinds the benchmark
// sketches use are translated.
import { GcsWrapper, make_gcs_wrapper, type SketchPrimitive } from '@salusoft89/planegcs';
import type { SketchData } from '../src/model/types';

export async function makeGcs(): Promise<GcsWrapper> {
  return make_gcs_wrapper();
}

export function toPlanegcs(s: SketchData, lock: ReadonlySet<string> = new Set()): SketchPrimitive[] {
  const out: SketchPrimitive[] = [];
  const lines = new Map<string, { p1: string; p2: string }>();
  for (const p of s.points) out.push({ id: p.id, type: 'point', x: p.x, y: p.y, fixed: !!p.fixed || lock.has(p.id) });
  for (const e of s.entities) {
    if (e.kind === 'line') {
      out.push({ id: e.id, type: 'line', p1_id: e.p1, p2_id: e.p2 });
      lines.set(e.id, e);
    } else if (e.kind === 'circle') out.push({ id: e.id, type: 'circle', c_id: e.c, radius: e.r });
    else throw new Error(`no translation for ${e.kind}`);
  }
  for (const c of s.constraints) {
    const [a, b] = c.refs;
    const v = c.value ?? 0;
    switch (c.kind) {
      case 'horizontal':
        out.push({ id: c.id, type: 'horizontal_l', l_id: a });
        break;
      case 'vertical':
        out.push({ id: c.id, type: 'vertical_l', l_id: a });
        break;
      case 'perpendicular':
        out.push({ id: c.id, type: 'perpendicular_ll', l1_id: a, l2_id: b });
        break;
      case 'distance': {
        const l = lines.get(a)!;
        out.push({ id: c.id, type: 'p2p_distance', p1_id: l.p1, p2_id: l.p2, distance: v });
        break;
      }
      case 'radius':
        out.push({ id: c.id, type: 'circle_radius', c_id: a, radius: v });
        break;
      case 'hDistance':
      case 'vDistance': {
        const prop = c.kind === 'hDistance' ? 'x' : 'y';
        out.push({
          id: c.id,
          type: 'difference',
          param1: { o_id: a, prop },
          param2: { o_id: b, prop },
          difference: v * (c.s ?? 1),
        });
        break;
      }
      default:
        throw new Error(`no translation for ${c.kind}`);
    }
  }
  return out;
}
