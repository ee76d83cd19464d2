// The residual functions of the sketch constraints: one small closure per equation, reading the
// solver's value array directly. Every closure also lists the variable slots it reads, so the
// solver can split the sketch into independent parts and build a sparse Jacobian.
import type { SkConstraint, SkEntity } from '../../model/types';

/** Two slots of the value array holding a point's x and y. */
export interface PtRef {
  x: number;
  y: number;
}

/** How a radius is read: from one slot (a circle), from an arc's centre and start, or nothing (0). */
export type RadRef = { kind: 'slot'; slot: number } | { kind: 'arc'; c: PtRef; p1: PtRef } | { kind: 'zero' };

/** What the residual closures read from: the value array and lookups that resolve ids to slots. */
export interface Lookups {
  /** free variables first (indices below `n`), then the held values */
  v: number[];
  n: number;
  point(id: string): PtRef;
  centre(id: string): PtRef;
  radius(id: string): RadRef;
  line(id: string): [PtRef, PtRef] | null;
  entity(id: string): SkEntity | undefined;
}

/** One equation: its value for the current contents of the value array, and the variables it reads. */
export interface Residual {
  vars: number[];
  f: () => number;
}

function varsOf(n: number, slots: number[]): number[] {
  const out: number[] = [];
  for (const s of slots) if (s < n && !out.includes(s)) out.push(s);
  return out;
}

function ptSlots(...ps: PtRef[]): number[] {
  const out: number[] = [];
  for (const p of ps) out.push(p.x, p.y);
  return out;
}

function radSlots(r: RadRef): number[] {
  if (r.kind === 'slot') return [r.slot];
  if (r.kind === 'arc') return ptSlots(r.c, r.p1);
  return [];
}

/** A reader of a radius reference. */
export function radiusReader(v: number[], r: RadRef): () => number {
  if (r.kind === 'slot') {
    const s = r.slot;
    return () => v[s];
  }
  if (r.kind === 'arc') {
    const { c, p1 } = r;
    return () => {
      const dx = v[p1.x] - v[c.x];
      const dy = v[p1.y] - v[c.y];
      return Math.sqrt(dx * dx + dy * dy);
    };
  }
  return () => 0;
}

/** Signed distance of point p from the infinite line a→b: (d × (p − a)) / (|d| + 1e-12). */
function signedDist(v: number[], p: PtRef, a: PtRef, b: PtRef): number {
  const dx = v[b.x] - v[a.x];
  const dy = v[b.y] - v[a.y];
  return (dx * (v[p.y] - v[a.y]) - dy * (v[p.x] - v[a.x])) / (Math.sqrt(dx * dx + dy * dy) + 1e-12);
}

function ptDist(v: number[], a: PtRef, b: PtRef): number {
  const dx = v[b.x] - v[a.x];
  const dy = v[b.y] - v[a.y];
  return Math.sqrt(dx * dx + dy * dy);
}

function lineLen(v: number[], l: [PtRef, PtRef]): number {
  return ptDist(v, l[0], l[1]);
}

const zero = (): number => 0;

/** The end point shared by two lines or arcs (A's p1 tested first), or null. */
function sharedEnd(a: SkEntity | undefined, b: SkEntity | undefined): string | null {
  const ends = (e: SkEntity | undefined): string[] | null =>
    e && (e.kind === 'line' || e.kind === 'arc') ? [e.p1, e.p2] : null;
  const ea = ends(a);
  const eb = ends(b);
  if (!ea || !eb) return null;
  for (const p of ea) if (eb.includes(p)) return p;
  return null;
}

/**
 * The residuals of one constraint. A driven dimension and "fix" give none; references to absent
 * points read (0, 0) and absent entities read radius 0 and no line, so nothing here throws.
 */
export function residuals(c: SkConstraint, L: Lookups): Residual[] {
  if (c.driven) return [];
  const v = L.v;
  const n = L.n;
  const [A = '', B = '', C = ''] = c.refs;
  const val = c.value ?? 0;
  const s = c.s ?? 1;
  const out: Residual[] = [];
  const add = (slots: number[], f: () => number): void => {
    out.push({ vars: varsOf(n, slots), f });
  };

  switch (c.kind) {
    case 'coincident': {
      const a = L.point(A);
      const b = L.point(B);
      add([a.x, b.x], () => v[a.x] - v[b.x]);
      add([a.y, b.y], () => v[a.y] - v[b.y]);
      break;
    }
    case 'horizontal':
    case 'vertical': {
      const ln = L.line(A);
      const [a, b] = ln ?? [L.point(A), L.point(B)];
      const ax = c.kind === 'horizontal' ? a.y : a.x;
      const bx = c.kind === 'horizontal' ? b.y : b.x;
      add([ax, bx], () => v[ax] - v[bx]);
      break;
    }
    case 'parallel':
    case 'perpendicular': {
      const la = L.line(A);
      const lb = L.line(B);
      if (!la || !lb) {
        add([], zero);
        break;
      }
      const [a1, a2] = la;
      const [b1, b2] = lb;
      const turn = (): number =>
        Math.atan2(
          (v[a2.x] - v[a1.x]) * (v[b2.y] - v[b1.y]) - (v[a2.y] - v[a1.y]) * (v[b2.x] - v[b1.x]),
          (v[a2.x] - v[a1.x]) * (v[b2.x] - v[b1.x]) + (v[a2.y] - v[a1.y]) * (v[b2.y] - v[b1.y]),
        );
      // The angle from the nearer aim as the solve starts (the same sense, or a left turn, on a
      // tie). Unlike the sine or cosine of the angle, it keeps its slope at exactly 90° for
      // "parallel" and at exactly 0° for "perpendicular", so the free line turns there.
      const start = turn();
      const aim =
        c.kind === 'parallel'
          ? Math.abs(start) <= Math.PI / 2
            ? 0
            : Math.PI
          : start >= 0
            ? Math.PI / 2
            : -Math.PI / 2;
      add(ptSlots(a1, a2, b1, b2), () => {
        const d = turn() - aim;
        return Math.atan2(Math.sin(d), Math.cos(d));
      });
      break;
    }
    case 'equal': {
      const size = (id: string): [number[], () => number] => {
        const ln = L.line(id);
        if (ln) return [ptSlots(ln[0], ln[1]), () => lineLen(v, ln)];
        const r = L.radius(id);
        return [radSlots(r), radiusReader(v, r)];
      };
      const [sa, fa] = size(A);
      const [sb, fb] = size(B);
      add([...sa, ...sb], () => fa() - fb());
      break;
    }
    case 'tangent':
      tangent(c, L, add);
      break;
    case 'pointOnLine': {
      const p = L.point(A);
      const ln = L.line(B);
      if (!ln) {
        add([], zero);
        break;
      }
      const [l1, l2] = ln;
      add(ptSlots(p, l1, l2), () => signedDist(v, p, l1, l2));
      break;
    }
    case 'pointOnCircle': {
      const p = L.point(A);
      const ce = L.centre(B);
      const r = L.radius(B);
      const fr = radiusReader(v, r);
      add([...ptSlots(p, ce), ...radSlots(r)], () => ptDist(v, p, ce) - fr());
      break;
    }
    case 'midpoint': {
      const p = L.point(A);
      const ln = L.line(B);
      if (!ln) {
        add([], zero);
        add([], zero);
        break;
      }
      const [l1, l2] = ln;
      add([p.x, l1.x, l2.x], () => v[p.x] - (v[l1.x] + v[l2.x]) / 2);
      add([p.y, l1.y, l2.y], () => v[p.y] - (v[l1.y] + v[l2.y]) / 2);
      break;
    }
    case 'fix':
      break;
    case 'distance':
      distance(A, B, c.refs.length > 1, val, L, add);
      break;
    case 'hDistance':
    case 'vDistance': {
      const a = L.centre(A);
      const b = L.centre(B);
      const as = c.kind === 'hDistance' ? a.x : a.y;
      const bs = c.kind === 'hDistance' ? b.x : b.y;
      add([as, bs], () => (v[bs] - v[as]) * s - val);
      break;
    }
    case 'radius':
    case 'diameter': {
      const r = L.radius(A);
      const fr = radiusReader(v, r);
      const k = c.kind === 'radius' ? 1 : 2;
      add(radSlots(r), () => k * fr() - val);
      break;
    }
    case 'angle': {
      const la = L.line(A);
      const lb = c.refs.length > 1 ? L.line(B) : null;
      if (!la || (c.refs.length > 1 && !lb)) {
        add([], zero);
        break;
      }
      const target = (s * val * Math.PI) / 180;
      const [a1, a2] = la;
      if (!lb) {
        add(ptSlots(a1, a2), () => {
          const d = Math.atan2(v[a2.y] - v[a1.y], v[a2.x] - v[a1.x]) - target;
          return Math.atan2(Math.sin(d), Math.cos(d));
        });
      } else {
        const [b1, b2] = lb;
        add(ptSlots(a1, a2, b1, b2), () => {
          const ux = v[a2.x] - v[a1.x];
          const uy = v[a2.y] - v[a1.y];
          const wx = v[b2.x] - v[b1.x];
          const wy = v[b2.y] - v[b1.y];
          const d = Math.atan2(ux * wy - uy * wx, ux * wx + uy * wy) - target;
          return Math.atan2(Math.sin(d), Math.cos(d));
        });
      }
      break;
    }
    case 'collinear': {
      const la = L.line(A);
      const lb = L.line(B);
      if (!la || !lb) {
        add([], zero);
        add([], zero);
        break;
      }
      const [a1, a2] = la;
      for (const p of lb) add(ptSlots(p, a1, a2), () => signedDist(v, p, a1, a2));
      break;
    }
    case 'concentric': {
      const a = L.centre(A);
      const b = L.centre(B);
      add([a.x, b.x], () => v[a.x] - v[b.x]);
      add([a.y, b.y], () => v[a.y] - v[b.y]);
      break;
    }
    case 'symmetric': {
      const a = L.point(A);
      const b = L.point(B);
      const ln = L.line(C);
      if (!ln) {
        add([], zero);
        add([], zero);
        break;
      }
      const [l1, l2] = ln;
      const slots = ptSlots(a, b, l1, l2);
      add(slots, () => {
        const dx = v[l2.x] - v[l1.x];
        const dy = v[l2.y] - v[l1.y];
        const mx = (v[a.x] + v[b.x]) / 2;
        const my = (v[a.y] + v[b.y]) / 2;
        return (dx * (my - v[l1.y]) - dy * (mx - v[l1.x])) / (Math.sqrt(dx * dx + dy * dy) + 1e-12);
      });
      add(slots, () => {
        const dx = v[l2.x] - v[l1.x];
        const dy = v[l2.y] - v[l1.y];
        return (dx * (v[b.x] - v[a.x]) + dy * (v[b.y] - v[a.y])) / (Math.sqrt(dx * dx + dy * dy) + 1e-12);
      });
      break;
    }
    default: {
      // Every kind has its case above: a new kind without residuals does not compile. A kind read
      // from a file that this version does not know constrains nothing.
      const unknown: never = c.kind;
      void unknown;
    }
  }
  return out;
}

function distance(
  A: string,
  B: string,
  hasB: boolean,
  val: number,
  L: Lookups,
  add: (slots: number[], f: () => number) => void,
): void {
  const v = L.v;
  const la = L.line(A);
  if (la && !hasB) {
    add(ptSlots(la[0], la[1]), () => lineLen(v, la) - val);
    return;
  }
  const lb = hasB ? L.line(B) : null;
  if (lb) {
    const p = L.point(A);
    add(ptSlots(p, lb[0], lb[1]), () => Math.abs(signedDist(v, p, lb[0], lb[1])) - val);
    return;
  }
  if (la) {
    const p = L.point(B);
    add(ptSlots(p, la[0], la[1]), () => Math.abs(signedDist(v, p, la[0], la[1])) - val);
    return;
  }
  const a = L.centre(A);
  const b = L.centre(B);
  add(ptSlots(a, b), () => ptDist(v, a, b) - val);
}

function tangent(c: SkConstraint, L: Lookups, add: (slots: number[], f: () => number) => void): void {
  const v = L.v;
  const [A = '', B = ''] = c.refs;
  const ea = L.entity(A);
  const eb = L.entity(B);
  const shared = sharedEnd(ea, eb);
  if (shared !== null && ea && eb) {
    const P = L.point(shared);
    const arcLine =
      ea.kind === 'line' && eb.kind === 'arc' ? [eb, ea] : ea.kind === 'arc' && eb.kind === 'line' ? [ea, eb] : null;
    if (arcLine) {
      const ce = L.centre(arcLine[0].id);
      const [l1, l2] = L.line(arcLine[1].id)!;
      add(ptSlots(ce, P, l1, l2), () => {
        const dx = v[l2.x] - v[l1.x];
        const dy = v[l2.y] - v[l1.y];
        const len = Math.sqrt(dx * dx + dy * dy) || 1;
        return ((v[ce.x] - v[P.x]) * dx + (v[ce.y] - v[P.y]) * dy) / len;
      });
      return;
    }
    if (ea.kind === 'arc' && eb.kind === 'arc') {
      const c1 = L.centre(A);
      const c2 = L.centre(B);
      add(ptSlots(c1, c2, P), () => {
        const ax = v[c1.x] - v[P.x];
        const ay = v[c1.y] - v[P.y];
        const bx = v[c2.x] - v[P.x];
        const by = v[c2.y] - v[P.y];
        const len = Math.sqrt(ax * ax + ay * ay) || 1;
        return (ax * by - ay * bx) / len;
      });
      return;
    }
  }
  const la = L.line(A);
  const lb = L.line(B);
  if (la && lb) {
    add([], zero);
    return;
  }
  if (la || lb) {
    const [l1, l2] = (la ?? lb)!;
    const curve = la ? B : A;
    const ce = L.centre(curve);
    const r = L.radius(curve);
    const fr = radiusReader(v, r);
    add([...ptSlots(ce, l1, l2), ...radSlots(r)], () => Math.abs(signedDist(v, ce, l1, l2)) - Math.abs(fr()));
    return;
  }
  const c1 = L.centre(A);
  const c2 = L.centre(B);
  const ra = L.radius(A);
  const rb = L.radius(B);
  const fa = radiusReader(v, ra);
  const fb = radiusReader(v, rb);
  const outside = (c.s ?? 1) > 0;
  add([...ptSlots(c1, c2), ...radSlots(ra), ...radSlots(rb)], () => {
    const d = ptDist(v, c1, c2);
    return outside ? d - (fa() + fb()) : d - Math.abs(fa() - fb());
  });
}
