// The feature list the kernel should see now: the active features with the running command's
// draft appended, or, while a feature is edited, the features in front of it and the draft. A
// draft whose required pick is still missing is left out, since the kernel reads an empty pick
// as "all of them" and would preview something the user never chose. Both functions are pure.
import { PROFILE_TYPES } from '../commands';
import type { Feature, FeatureType } from '../types';
import type { Command } from '../session';
import { activeFeatures } from './timeline';

const SURFACE_FROM_CURVES: readonly FeatureType[] = ['extrude', 'revolve', 'sweep'];

const count = (list: unknown): number => (Array.isArray(list) ? list.length : 0);

/** Surface output: only extrude, revolve and sweep make surfaces from sketch curves. */
const surfaceOutput = (d: Feature): boolean =>
  (d.type === 'extrude' || d.type === 'revolve' || d.type === 'sweep') && d.surface === true;

const pickedRegions = (d: Feature): number => ('regions' in d ? count(d.regions) : 0);

/** What a draft still lacks before it may be previewed or created; the first row that applies. */
const PICK_RULES: readonly { kinds: readonly FeatureType[]; missing: (d: Feature) => boolean; message: string }[] = [
  {
    kinds: PROFILE_TYPES,
    missing: (d) => !surfaceOutput(d) && pickedRegions(d) === 0,
    message: 'Click a profile first',
  },
  {
    kinds: SURFACE_FROM_CURVES,
    // with a sketch chosen the curves default to all of them, so nothing else is missing
    missing: (d) => surfaceOutput(d) && !('sketch' in d && d.sketch),
    message: 'Click the sketch curves to use',
  },
  { kinds: ['patch'], missing: (d) => pickedRegions(d) === 0, message: 'Click the closed profile(s) to fill' },
  {
    kinds: ['stitch'],
    missing: (d) => d.type === 'stitch' && count(d.bodies) < 2,
    message: 'Click at least two surface bodies',
  },
  {
    kinds: ['sketch3d'],
    missing: (d) => d.type === 'sketch3d' && count(d.points) < 2,
    message: 'Add at least two points',
  },
  // the kinds below would otherwise open with the service's refusal of their empty default
  {
    kinds: ['loft'],
    missing: (d) => d.type === 'loft' && count(d.sections) < 2,
    message: 'Click at least two profiles in loft order',
  },
  {
    kinds: ['sweep', 'pipe'],
    missing: (d) => (d.type === 'sweep' || d.type === 'pipe') && !d.path?.sketch,
    message: 'Click the path curves',
  },
  {
    kinds: ['coil'],
    missing: (d) => d.type === 'coil' && !d.axis,
    message: 'Click a sketch line to use as the axis',
  },
  {
    kinds: ['hole'],
    missing: (d) => d.type === 'hole' && !d.sketch && count(d.positions) === 0,
    message: 'Click on a planar face to place hole centers',
  },
];

/** The message telling what the draft still needs to be picked, or null when it is complete. */
export function missingPick(draft: Feature): string | null {
  for (const rule of PICK_RULES) if (rule.kinds.includes(draft.type) && rule.missing(draft)) return rule.message;
  return null;
}

interface EffectiveInput {
  features: Feature[];
  marker: number | null;
  command: Command | null;
}

/**
 * The list the kernel should rebuild now. Editing rolls the timeline back to the edited feature,
 * whatever the marker; an edit whose feature has left the list previews nothing of its draft,
 * which no longer has a place to stand.
 */
export function effectiveFeatures(state: EffectiveInput): Feature[] {
  const active = activeFeatures(state);
  const cmd = state.command;
  if (!cmd) return active;
  const draft = missingPick(cmd.draft) === null ? [cmd.draft] : [];
  if (cmd.editId === undefined) return draft.length ? [...active, ...draft] : active;
  const at = state.features.findIndex((f) => f.id === cmd.editId);
  if (at < 0) return active;
  return [...state.features.slice(0, at), ...draft];
}
