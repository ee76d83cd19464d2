// Douglas-Peucker simplification of a 2D polyline, with an explicit stack of spans so that a
// polyline of any length is simplified without deep recursion.
export type P2 = [number, number];

export function simplify2(points: readonly P2[], tolerance: number): P2[] {
  if (points.length < 3) return points.map((p) => [p[0], p[1]]);
  const keep = new Uint8Array(points.length);
  keep[0] = 1;
  keep[points.length - 1] = 1;
  const spans: [number, number][] = [[0, points.length - 1]];
  while (spans.length) {
    const [first, last] = spans.pop()!;
    let farthest = -1;
    let distance = -1;
    const [ax, ay] = points[first];
    const dx = points[last][0] - ax;
    const dy = points[last][1] - ay;
    // the chord's length once per span: the distances are the same numbers, found faster
    const length = Math.hypot(dx, dy);
    for (let i = first + 1; i < last; i++) {
      const [px, py] = points[i];
      const d = length < 1e-12 ? Math.hypot(px - ax, py - ay) : Math.abs(dx * (py - ay) - dy * (px - ax)) / length;
      if (d > distance) {
        distance = d;
        farthest = i;
      }
    }
    if (farthest < 0 || distance <= tolerance) continue;
    keep[farthest] = 1;
    spans.push([farthest, last], [first, farthest]);
  }
  const out: P2[] = [];
  for (let i = 0; i < points.length; i++) if (keep[i]) out.push([points[i][0], points[i][1]]);
  return out;
}
