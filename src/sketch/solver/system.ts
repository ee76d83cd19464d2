// Turns an editable sketch into the solver's system: the variables (free point coordinates, then
// free circle radii), one value array that also holds every held value, and the equations (arc
// ends on one circle, then the constraints in list order).
import type { SketchData, SkEntity } from '../../model/types';
import { filled, zeros } from './arrays';
import { residuals, type Lookups, type PtRef, type RadRef, type Residual } from './residuals';

export interface System {
  /** number of variables; they occupy v[0..n) */
  n: number;
  v: number[];
  eqs: Residual[];
  /** slot of each point's x (y is the next slot), in the sketch's point order */
  pointSlot: number[];
  /** slot of each circle's radius by entity index, -1 for other entities */
  radiusSlot: number[];
}

export function buildSystem(sketch: SketchData, lock: ReadonlySet<string>): System {
  const held = new Set<string>();
  const heldCircles = new Set<string>();
  for (const c of sketch.constraints) {
    if (c.kind === 'fix' && c.refs.length > 0) {
      held.add(c.refs[0]);
      heldCircles.add(c.refs[0]);
    }
  }
  const pointFree = sketch.points.map((p) => !(p.fixed || lock.has(p.id) || held.has(p.id)));
  const circleFree = sketch.entities.map((e) => e.kind === 'circle' && !heldCircles.has(e.id));

  let n = 0;
  for (const f of pointFree) if (f) n += 2;
  for (const f of circleFree) if (f) n += 1;
  const heldPoints = pointFree.filter((f) => !f).length;
  const heldRadii = sketch.entities.filter((e, i) => e.kind === 'circle' && !circleFree[i]).length;
  // the last two slots read 0: an absent point's coordinates
  const v = zeros(n + 2 * heldPoints + heldRadii + 2);
  const zeroSlot = v.length - 2;

  let free = 0;
  let fixedAt = n;
  const pointSlot = zeros(sketch.points.length);
  const byId = new Map<string, PtRef>();
  sketch.points.forEach((p, i) => {
    const slot = pointFree[i] ? (free += 2) - 2 : (fixedAt += 2) - 2;
    v[slot] = p.x;
    v[slot + 1] = p.y;
    pointSlot[i] = slot;
    if (!byId.has(p.id)) byId.set(p.id, { x: slot, y: slot + 1 });
  });
  const radiusSlot = filled(sketch.entities.length, -1);
  const entities = new Map<string, SkEntity>();
  sketch.entities.forEach((e, i) => {
    if (!entities.has(e.id)) entities.set(e.id, e);
    if (e.kind !== 'circle') return;
    const slot = circleFree[i] ? free++ : fixedAt++;
    v[slot] = e.r;
    radiusSlot[i] = slot;
  });
  const radiusById = new Map<string, number>();
  sketch.entities.forEach((e, i) => {
    if (radiusSlot[i] >= 0 && !radiusById.has(e.id)) radiusById.set(e.id, radiusSlot[i]);
  });

  const absent: PtRef = { x: zeroSlot, y: zeroSlot + 1 };
  const point = (id: string): PtRef => byId.get(id) ?? absent;
  const L: Lookups = {
    v,
    n,
    point,
    entity: (id) => entities.get(id),
    centre: (id) => {
      const e = entities.get(id);
      return e && (e.kind === 'circle' || e.kind === 'arc') ? point(e.c) : point(id);
    },
    radius: (id): RadRef => {
      const e = entities.get(id);
      if (e?.kind === 'circle') return { kind: 'slot', slot: radiusById.get(id)! };
      if (e?.kind === 'arc') return { kind: 'arc', c: point(e.c), p1: point(e.p1) };
      return { kind: 'zero' };
    },
    line: (id) => {
      const e = entities.get(id);
      return e?.kind === 'line' ? [point(e.p1), point(e.p2)] : null;
    },
  };

  const eqs: Residual[] = [];
  for (const e of sketch.entities) {
    if (e.kind !== 'arc') continue;
    const c = point(e.c);
    const a = point(e.p1);
    const b = point(e.p2);
    const vars = [c.x, c.y, a.x, a.y, b.x, b.y].filter((s, i, all) => s < n && all.indexOf(s) === i);
    eqs.push({
      vars,
      f: () => {
        const ax = v[a.x] - v[c.x];
        const ay = v[a.y] - v[c.y];
        const bx = v[b.x] - v[c.x];
        const by = v[b.y] - v[c.y];
        return Math.sqrt(ax * ax + ay * ay) - Math.sqrt(bx * bx + by * by);
      },
    });
  }
  for (const c of sketch.constraints) for (const r of residuals(c, L)) eqs.push(r);
  return { n, v, eqs, pointSlot, radiusSlot };
}
