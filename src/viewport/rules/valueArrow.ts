// The value arrow a command offers for dragging its main value: where its foot sits, which way it
// points, which draft field it drives and the limit of that field. Faces keep only a point, so
// their outward normal is found by picking at the point's place on the screen; the answers are
// kept per point for the running command.
import type { StoreState } from '../../model/store';
import type { Feature, RegionOut, V2, V3 } from '../../model/types';
import { add, cross, normalize, scale } from '../../model/vec';
import { featureOf } from './refs';
import type { RuleScene } from './scene';

export interface ValueArrow {
  field: 'distance' | 'thickness' | 'depth';
  label: 'Distance' | 'Thickness' | 'Depth';
  foot: V3;
  /** unit direction in which the value grows */
  dir: V3;
  value: number;
  /** the tip sits at foot + dir × value × k */
  k: number;
  /** the field may go negative (it keeps its sign at the limit) */
  signed: boolean;
}

/** The smallest size a dragged value may take. */
export const ARROW_MIN = 0.01;

/** A dragged value within the arrow's limit: at least 0.01, or at least 0.01 in size keeping its sign. */
export function arrowValue(arrow: Pick<ValueArrow, 'signed'>, raw: number): number {
  if (!arrow.signed) return Math.max(ARROW_MIN, raw);
  return Math.abs(raw) < ARROW_MIN ? (raw < 0 ? -ARROW_MIN : ARROW_MIN) : raw;
}

/** Where the arrow's tip sits. */
export const arrowTip = (a: ValueArrow): V3 => add(a.foot, scale(a.dir, a.value * a.k));

/** Finds the outward normal of the planar face at a point, remembering answers by point. */
export type NormalAt = (p: V3) => V3 | null;

/** A face-normal lookup through the scene's pick, cached per point rounded to 3 decimals. */
export function normalLookup(scene: Pick<RuleScene, 'pick' | 'toScreen'>, cache: Map<string, V3>): NormalAt {
  return (p) => {
    const key = p.map((c) => Math.round(c * 1000) / 1000).join(',');
    const known = cache.get(key);
    if (known) return known;
    const at = scene.toScreen(p);
    const n = scene.pick(at.x, at.y, { faces: true })?.normal;
    if (!n) return null;
    cache.set(key, n);
    return n;
  };
}

function outlineCentre(region: RegionOut): V2 | null {
  const pts: V2[] = region.poly ?? (region.loops[0] ?? []).flatMap((seg) => (seg.a ? [seg.a] : []));
  if (pts.length === 0) return null;
  const sum = pts.reduce<V2>((acc, q) => [acc[0] + q[0], acc[1] + q[1]], [0, 0]);
  return [sum[0] / pts.length, sum[1] / pts.length];
}

function extrudeArrow(draft: Extract<Feature, { type: 'extrude' }>, features: readonly Feature[]): ValueArrow | null {
  if (draft.through || draft.regions.length === 0) return null;
  const sk = featureOf(features, draft.sketch, 'sketch');
  const region = sk?.regions[draft.regions[0]];
  const c = region && outlineCentre(region);
  if (!sk || !c) return null;
  const { origin, xDir, normal } = sk.plane;
  const foot = add(origin, add(scale(xDir, c[0]), scale(cross(normal, xDir), c[1])));
  const n = normalize(normal);
  return {
    field: 'distance',
    label: 'Distance',
    foot,
    dir: draft.reverse ? scale(n, -1) : n,
    value: draft.distance,
    k: draft.direction === 'symmetric' ? 0.5 : 1,
    signed: false,
  };
}

/** The command's value arrow, or null when it has none now. */
export function valueArrow(s: Pick<StoreState, 'command' | 'features'>, normalAt: NormalAt): ValueArrow | null {
  const draft = s.command?.draft;
  if (!draft) return null;
  switch (draft.type) {
    case 'extrude':
      return extrudeArrow(draft, s.features);
    case 'shell': {
      const f = draft.faces[0];
      const n = f && normalAt(f.p);
      if (!n) return null;
      const dir = scale(normalize(n), -1);
      return { field: 'thickness', label: 'Thickness', foot: f.p, dir, value: draft.thickness, k: 1, signed: false };
    }
    case 'thicken': {
      const f = draft.faces[0];
      const n = draft.mode === 'face' && f ? normalAt(f.p) : null;
      if (!n) return null;
      const dir = normalize(n);
      return { field: 'distance', label: 'Thickness', foot: f.p, dir, value: draft.distance, k: 1, signed: true };
    }
    case 'hole': {
      const p = draft.positions[0];
      if (draft.through || !p) return null;
      const dir = scale(normalize(draft.normal), -1);
      return { field: 'depth', label: 'Depth', foot: p, dir, value: draft.depth, k: 1, signed: false };
    }
    default:
      return null;
  }
}
