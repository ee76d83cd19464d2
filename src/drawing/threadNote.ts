// The label of a radius or diameter dimension on a threaded hole or cylinder: the designation of
// the first unsuppressed thread of that radius, or of the first tapped hole of that diameter.
import type { Feature } from '../model/types';

export function threadNote(features: readonly Feature[], r: number): string | undefined {
  for (const f of features) {
    if (f.suppressed) continue;
    if (f.type === 'thread' && f.designation && Math.abs(f.radius - r) <= 0.05) return f.designation;
    if (f.type === 'hole' && f.tap?.designation && Math.abs(f.diameter / 2 - r) <= 0.05) return f.tap.designation;
  }
  return undefined;
}
