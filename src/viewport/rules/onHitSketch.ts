// Clicks on sketch profiles and curves while a command picks them: profiles ("region"), path
// curves and 3D sketches ("path"), the curves of a surface ("curves") and the axis line ("axis").
import { useStore } from '../../model/store';
import type { Feature, FeatureOf, GeomOut, PathRef } from '../../model/types';
import type { Hit } from '../pick/types';
import type { RuleCtx } from './context';
import { pickOne, type Modifier } from './pickOne';
import { featureOf } from './refs';

/** The line a revolve or coil turns about in a sketch: one marked as axis or construction, else any. */
export function axisLineOf(geom: readonly GeomOut[], fallback: boolean): string | undefined {
  const lines = geom.filter((g) => g.k === 'line');
  return (lines.find((g) => g.axis || g.construction) ?? (fallback ? lines[0] : undefined))?.id;
}

const sameList = (a: readonly number[] | undefined, b: readonly number[] | undefined) =>
  !!a && !!b && a.length === b.length && a.every((x, i) => x === b[i]);

export function onRegion(c: RuleCtx, hit: Hit, mod: Modifier): void {
  if (hit.kind !== 'region' || !hit.sketch || hit.index === undefined) return;
  const draft = c.cmd.draft;
  const region = hit.index;
  if (draft.type === 'loft') {
    const item = { sketch: hit.sketch, region };
    const same = (a: typeof item, b: typeof item) => a.sketch === b.sketch && a.region === b.region;
    c.update({ sections: pickOne(draft.sections, item, mod, same) });
    return;
  }
  if (draft.type === 'sketch' || !('regions' in draft) || !('sketch' in draft)) return;
  if (hit.sketch !== draft.sketch) {
    if (mod === 'remove') return;
    const patch: Partial<Feature> = { sketch: hit.sketch, regions: [region] };
    if ('axis' in draft) {
      const geom = featureOf(c.features, hit.sketch, 'sketch')?.geom ?? [];
      Object.assign(patch, { axis: axisLineOf(geom, true) ?? '' });
    }
    c.update(patch);
    return;
  }
  const start = c.cmd.start;
  const autoPicked =
    !c.cmd.editId &&
    mod !== 'remove' &&
    draft.regions.includes(region) &&
    !!start &&
    start.type === draft.type &&
    'regions' in start &&
    'sketch' in start &&
    start.sketch === draft.sketch &&
    sameList(start.regions as number[], draft.regions);
  if (autoPicked) {
    // the command picked the only profile by itself: this click confirms it as the user's
    useStore.getState().claimAutoPick();
    return;
  }
  c.update({ regions: pickOne(draft.regions, region, mod) });
}

/** A path after a click on one of its sketch's curves, or restarted in another sketch. */
function pathAfter(path: PathRef, hit: Hit, mod: Modifier): PathRef | null {
  if (hit.sketch === path.sketch) return { sketch: path.sketch, geom: pickOne(path.geom, hit.geom!, mod) };
  return mod === 'remove' ? null : { sketch: hit.sketch!, geom: [hit.geom!] };
}

export function onPath(c: RuleCtx, hit: Hit, mod: Modifier): void {
  const draft = c.cmd.draft;
  if ((draft.type === 'sweep' || draft.type === 'pipe') && hit.kind === 'sketch3d' && hit.sketch) {
    if (mod !== 'remove') c.update({ path: { sketch: hit.sketch, geom: [] } });
    else if (draft.path.sketch === hit.sketch) c.update({ path: { sketch: '', geom: [] } });
    return;
  }
  if (hit.kind !== 'sketchLine' || !hit.sketch || !hit.geom) return;
  if (draft.type !== 'sweep' && draft.type !== 'pipe' && draft.type !== 'rib' && draft.type !== 'smContour') {
    if (draft.type === 'smLoft') onRail(c, draft, hit, mod);
    return;
  }
  const next = pathAfter(draft.path, hit, mod);
  if (next) c.update({ path: next });
}

/** A lofted flange puts the curve into its active rail. */
function onRail(c: RuleCtx, draft: FeatureOf<'smLoft'>, hit: Hit, mod: Modifier): void {
  const key = draft.rail === 2 ? 'path2' : 'path';
  const rail = draft[key];
  const next = pathAfter(rail, hit, mod);
  if (!next) return;
  const patch: Partial<Feature> = { [key]: next };
  const newSketch = next.sketch !== rail.sketch;
  if (key === 'path' && newSketch && draft.path2.geom.length === 0) Object.assign(patch, { rail: 2 });
  c.update(patch);
}

export function onCurves(c: RuleCtx, hit: Hit, mod: Modifier): void {
  const draft = c.cmd.draft;
  if (hit.kind !== 'sketchLine' || !hit.sketch || !hit.geom) return;
  if (draft.type !== 'extrude' && draft.type !== 'revolve' && draft.type !== 'sweep') return;
  if (hit.sketch === draft.sketch) {
    c.update({ curves: pickOne(draft.curves ?? [], hit.geom, mod), regions: [] });
    return;
  }
  if (mod === 'remove') return;
  const patch: Partial<Feature> = { sketch: hit.sketch, curves: [hit.geom], regions: [] };
  if (draft.type === 'revolve') {
    const axis = axisLineOf(featureOf(c.features, hit.sketch, 'sketch')?.geom ?? [], false);
    if (axis) Object.assign(patch, { axis });
  }
  c.update(patch);
}

export function onAxis(c: RuleCtx, hit: Hit): void {
  const draft = c.cmd.draft;
  if (hit.kind !== 'sketchLine' || !hit.sketch || !hit.geom) return;
  if (draft.type !== 'revolve' && draft.type !== 'coil') return;
  const patch: Partial<Feature> = { axis: hit.geom, sketch: hit.sketch };
  // profiles and curves are named per sketch: those of the old sketch mean nothing in the new one
  if (hit.sketch !== draft.sketch)
    Object.assign(patch, draft.type === 'revolve' && draft.surface ? { regions: [], curves: [] } : { regions: [] });
  c.update(patch);
  // a surface takes curves rather than profiles
  useStore.getState().setPick(draft.type === 'revolve' && draft.surface ? 'curves' : 'region');
}
