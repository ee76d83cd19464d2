// What every pick rule works with: the store as it is at the click, the running command, the
// meshes picks refer to, the feature list for lookups (the draft in place of the feature it
// edits), and the few store actions the rules write through.
import { useStore, type StoreState } from '../../model/store';
import type { Command } from '../../model/session';
import type { Attach, Feature, PlaneDef } from '../../model/types';
import type { RuleBody, RuleScene } from './scene';

/** What the view hands the rules besides the scene: starting a sketch on a picked plane. */
export interface PickHost {
  scene: RuleScene;
  /** starts a sketch on the plane (on a work plane, or attached to a face) */
  startSketch(plane: PlaneDef, on: { onPlane?: string; attach?: Attach }): void;
}

export interface RuleCtx {
  host: PickHost;
  s: StoreState;
  cmd: Command;
  bodies: readonly RuleBody[];
  features: readonly Feature[];
  update(patch: Partial<Feature>): void;
  error(text: string): void;
}

/** The part's features with the draft in place of the feature it edits (or after them). */
export function withDraft(features: readonly Feature[], draft: Feature | undefined): Feature[] {
  if (!draft) return [...features];
  const i = features.findIndex((f) => f.id === draft.id);
  return i < 0 ? [...features, draft] : features.map((f, k) => (k === i ? draft : f));
}

export function ruleCtx(host: PickHost, cmd: Command): RuleCtx {
  const s = useStore.getState();
  return {
    host,
    s,
    cmd,
    bodies: host.scene.pickBodies(),
    features: withDraft(s.features, cmd.draft),
    update: (patch) => useStore.getState().updateDraft(patch),
    error: (text) => useStore.getState().toast(text, 'error'),
  };
}
