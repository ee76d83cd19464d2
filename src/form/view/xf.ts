// The transform of one manipulator drag and how it reads: a move, a turn about an axis through the
// drag centre, or a scale along the manipulator's axes; applied to a point about that centre, and
// written for the tip beside the cursor.
import { docUnit, fmtLen, unitLabel } from '../../model/units';
import type { LenUnit, V3 } from '../../model/types';

export type Xf = { kind: 't'; d: V3 } | { kind: 'r'; axis: V3; angle: number } | { kind: 's'; f: V3 };

const dot = (a: V3, b: V3): number => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const cross = (a: V3, b: V3): V3 => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];

/** The point transformed about the centre, the scale along the three axes. */
export function applyXf(xf: Xf, p: V3, c: V3, axes: readonly [V3, V3, V3]): V3 {
  if (xf.kind === 't') return [p[0] + xf.d[0], p[1] + xf.d[1], p[2] + xf.d[2]];
  const v: V3 = [p[0] - c[0], p[1] - c[1], p[2] - c[2]];
  if (xf.kind === 'r') {
    // Rodrigues' rotation about the unit axis
    const l = Math.hypot(...xf.axis) || 1;
    const k: V3 = [xf.axis[0] / l, xf.axis[1] / l, xf.axis[2] / l];
    const cos = Math.cos(xf.angle);
    const sin = Math.sin(xf.angle);
    const kv = cross(k, v);
    const kd = dot(k, v) * (1 - cos);
    return [0, 1, 2].map((i) => c[i] + v[i] * cos + kv[i] * sin + k[i] * kd) as V3;
  }
  const out: V3 = [...c];
  axes.forEach((a, i) => {
    const s = dot(v, a) * xf.f[i];
    for (let j = 0; j < 3; j++) out[j] += a[j] * s;
  });
  return out;
}

/** At most `places` decimals, without trailing zeros. */
function short(x: number, places: number): string {
  const t = x.toFixed(places).replace(/\.?0+$/, '');
  return t === '-0' ? '0' : t;
}

/** The tip text of a drag. */
export function describeXf(xf: Xf, unit: LenUnit = docUnit()): string {
  if (xf.kind === 't') {
    const len = Math.hypot(...xf.d);
    return `Δ ${xf.d.map((x) => fmtLen(x, unit)).join(', ')}  (${fmtLen(len, unit)} ${unitLabel(unit)})`;
  }
  if (xf.kind === 'r') return `${short((xf.angle * 180) / Math.PI, 1)}°`;
  const [f0, ...rest] = xf.f;
  return `× ${[f0, ...rest.filter((f) => f !== f0)].map((f) => short(f, 3)).join(' / ')}`;
}
