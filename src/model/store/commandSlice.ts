// The running command: starting one (new, as a surface, or editing a feature), its draft changed
// field by field (a 3D sketch's changes go into the command's draft history), its pick mode,
// confirming it as one undo step and leaving it without a commit.
import { defaultDraft, editPick, isCommandKind, settleDraft, startRefusal } from '../commands';
import type { Command } from '../session';
import { nextName } from '../ids';
import { FEATURE_LABEL, featureLabel, type Feature } from '../types';
import { confirmation } from './commandConfirm';
import { draftContext, startedPatch } from './commandStart';
import { recordDraft, stepDraft } from './draftHistory';
import { formHooks } from './formHooks';
import { sketchHooks } from './sketchHooks';
import type { Slice } from './slice';
import type { CommandActions, StoreState } from './state';

const nonFinite = (v: unknown): boolean => typeof v === 'number' && !Number.isFinite(v);

/**
 * The draft with the patch's fields put in whole (one level deep). A number that is not finite
 * (a division by zero typed into a field) is no value any kind can build, and is not taken.
 */
export function patchedDraft(draft: Feature, patch: Partial<Feature>): Feature {
  let taken = patch;
  if (Object.values(patch).some(nonFinite)) {
    taken = Object.fromEntries(Object.entries(patch).filter(([, v]) => !nonFinite(v))) as Partial<Feature>;
  }
  return settleDraft({ ...draft, ...taken } as Feature, taken);
}

export const commandSlice: Slice<CommandActions> = (set, get, api) => {
  /** Ends a wait of OK for the preview of the current draft; null while OK waits for nothing. */
  let stopWaiting: (() => void) | null = null;

  function finishSketch(): void {
    if (get().mode === 'sketch') sketchHooks().finish?.();
  }

  /** Takes OK's decision on the running command, on the result as it stands. */
  function decide(): void {
    const s = get();
    if (!s.command) return;
    const answer = confirmation(s, s.command);
    if ('refused' in answer) s.toast(answer.refused, 'error');
    else set(answer.patch);
  }

  /**
   * Decides once the rebuild in flight has delivered and no newer one follows it, so that OK
   * never judges the draft by the status of an earlier state of it. Leaving the command, starting
   * another or changing documents drops the wait.
   */
  function decideAfterRebuild(): void {
    if (stopWaiting) return;
    const { docGen } = get();
    const draftId = get().command!.draft.id;
    const gone = (t: StoreState) => !t.command || t.command.draft.id !== draftId || t.docGen !== docGen;
    const unsubscribe = api.subscribe((now) => {
      if (gone(now)) {
        stop();
        return;
      }
      if (now.rebuilding) return;
      // the client starts a waiting rebuild right after delivering the last one: look once it had the chance
      queueMicrotask(() => {
        if (stopWaiting !== stop) return;
        const t = get();
        if (gone(t)) stop();
        else if (!t.rebuilding) {
          stop();
          decide();
        }
      });
    });
    function stop(): void {
      unsubscribe();
      if (stopWaiting === stop) stopWaiting = null;
    }
    stopWaiting = stop;
  }

  /** Starts a new command of `kind` with the preset's fields over its defaults; false when refused. */
  function start(kind: Command['kind'], preset?: Partial<Feature>): boolean {
    finishSketch();
    const s = get();
    const ctx = draftContext(s);
    const refusal = startRefusal(kind, ctx);
    if (refusal) {
      s.toast(refusal, 'error');
      return false;
    }
    const made = defaultDraft(kind, ctx, s.units);
    const patched = preset ? patchedDraft(made.draft, preset) : made.draft;
    // a preset that makes the feature something else (a Hem) names it so
    const label = featureLabel(patched);
    const draft = label === FEATURE_LABEL[kind] ? patched : { ...patched, name: nextName(ctx.features, kind, label) };
    set(startedPatch(s, { kind, draft, pick: made.pick, start: draft }));
    return true;
  }

  return {
    startCommand(kind, preset) {
      return start(kind, preset);
    },

    startSurface(kind) {
      const preset: Partial<Feature> = kind === 'loft' ? {} : { curves: [] };
      if (!start(kind, { ...preset, surface: true, operation: 'new' } as Partial<Feature>)) return false;
      if (kind !== 'loft') get().setPick('curves');
      return true;
    },

    editFeature(id) {
      const first = get().features.find((f) => f.id === id);
      if (!first || first.type === 'import') return;
      if (first.type === 'sketch') {
        sketchHooks().edit?.(id);
        return;
      }
      finishSketch();
      // finishing a sketch can renumber the profiles of the features on it
      const f = get().features.find((g) => g.id === id);
      if (!f) return;
      if (f.type === 'form') {
        formHooks.edit?.(id);
        return;
      }
      if (!isCommandKind(f.type)) return;
      const command: Command = { kind: f.type, draft: structuredClone(f), editId: id, pick: editPick(f), start: f };
      set(startedPatch(get(), command));
    },

    updateDraft(patch, record = true) {
      const cmd = get().command;
      if (!cmd) return;
      const draft = patchedDraft(cmd.draft, patch);
      set({ command: record && cmd.draft.type === 'sketch3d' ? recordDraft(cmd, draft) : { ...cmd, draft } });
    },

    recordDraftStep(draft) {
      const cmd = get().command;
      if (cmd) set({ command: recordDraft(cmd, draft) });
    },

    deleteDraftPoint(draft) {
      const cmd = get().command;
      if (!cmd) return;
      const { sel: _dropped, ...edited } = recordDraft(cmd, draft);
      set({ command: edited });
    },

    stepCommandDraft(back) {
      const cmd = get().command;
      const next = cmd && stepDraft(cmd, back);
      if (next) set({ command: next });
    },

    selectDraftPoint(index) {
      const cmd = get().command;
      if (cmd) set({ command: { ...cmd, sel: index } });
    },

    claimAutoPick() {
      const cmd = get().command;
      const start = cmd?.start;
      if (cmd && start && 'regions' in start) set({ command: { ...cmd, start: { ...start, regions: [] } } });
    },

    setPick(mode) {
      const cmd = get().command;
      if (cmd) set({ command: { ...cmd, pick: mode } });
    },

    okCommand() {
      const s = get();
      if (!s.command) return;
      if (s.rebuilding) decideAfterRebuild();
      else decide();
    },

    cancelCommand() {
      const s = get();
      const patch: Partial<StoreState> = {
        command: null,
        selection: [],
        showOriginPlanes: false,
        pickingSketchPlane: false,
      };
      // the prompt of the plane choice goes with it
      if (s.pickingSketchPlane) patch.message = null;
      set(patch);
    },
  };
};
