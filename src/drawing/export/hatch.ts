// Section hatching: boundary pieces joined into loops, then 45° lines inside them (even-odd).
import type { V2 } from '../../model/types';

const meets = (a: V2, b: V2) => Math.hypot(a[0] - b[0], a[1] - b[1]) < 0.05;

export function joinLoops(pieces: readonly V2[][]): V2[][] {
  const rest = pieces.filter((p) => p.length > 1).map((p) => p.slice());
  const loops: V2[][] = [];
  while (rest.length) {
    const loop = rest.shift()!;
    while (!meets(loop[0], loop[loop.length - 1])) {
      const end = loop[loop.length - 1];
      const i = rest.findIndex((p) => meets(p[0], end) || meets(p[p.length - 1], end));
      if (i < 0) break;
      const p = rest.splice(i, 1)[0];
      loop.push(...(meets(p[0], end) ? p.slice(1) : p.slice(0, -1).reverse()));
    }
    loops.push(loop);
  }
  return loops;
}

/** Hatch segments at 45° every `spacing` inside the loops, even-odd. */
export function hatchLoops(loops: readonly V2[][], spacing: number): V2[][] {
  const k = Math.SQRT1_2;
  const rot = loops.map((l) => l.map(([x, y]): V2 => [(x + y) * k, (y - x) * k]));
  const edges: [V2, V2][] = [];
  let lo = Infinity;
  let hi = -Infinity;
  for (const l of rot)
    l.forEach((p, i) => {
      edges.push([p, l[(i + 1) % l.length]]);
      lo = Math.min(lo, p[1]);
      hi = Math.max(hi, p[1]);
    });
  const out: V2[][] = [];
  if (!edges.length) return out;
  for (let y = Math.ceil(lo / spacing) * spacing; y < hi; y += spacing) {
    const xs: number[] = [];
    for (const [a, b] of edges) if (a[1] > y !== b[1] > y) xs.push(a[0] + ((y - a[1]) / (b[1] - a[1])) * (b[0] - a[0]));
    xs.sort((m, n) => m - n);
    for (let i = 0; i + 1 < xs.length; i += 2) out.push([xs[i], xs[i + 1]].map((x): V2 => [(x - y) * k, (x + y) * k]));
  }
  return out;
}
