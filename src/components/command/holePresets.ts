// The clearance, counterbore and countersink sizes a hole takes at one click, for the common
// screws of the document's unit.
import { INCH_SCREW_PRESETS } from '../../model/threads';
import type { HoleFeature, LenUnit } from '../../model/types';

export interface HolePreset {
  label: string;
  tooltip?: string;
  patch: Pick<HoleFeature, 'diameter' | 'cbDiameter' | 'cbDepth' | 'csDiameter' | 'csAngle'>;
}

/** Metric screws: [size, clearance, counterbore Ø, counterbore depth, countersink Ø at 90°], mm. */
const METRIC: readonly (readonly [string, number, number, number, number])[] = [
  ['M3', 3.4, 6.5, 3.4, 6.6],
  ['M4', 4.5, 8, 4.4, 8.6],
  ['M5', 5.5, 10, 5.4, 10.4],
  ['M6', 6.6, 11, 6.4, 12.4],
  ['M8', 9, 15, 8.6, 16.4],
  ['M10', 11, 18, 10.8, 20.4],
];

export function holePresets(unit: LenUnit): HolePreset[] {
  if (unit === 'in')
    return INCH_SCREW_PRESETS.map(([size, d, cb, cbd, cs]) => ({
      label: size,
      tooltip: `${size} socket head cap screw (normal fit)`,
      patch: { diameter: d * 25.4, cbDiameter: cb * 25.4, cbDepth: cbd * 25.4, csDiameter: cs * 25.4, csAngle: 82 },
    }));
  return METRIC.map(([size, d, cb, cbd, cs]) => ({
    label: size,
    patch: { diameter: d, cbDiameter: cb, cbDepth: cbd, csDiameter: cs, csAngle: 90 },
  }));
}
