// The registry of user actions: part modelling's and the workbench's own records, with the
// environments' added by the composition root, found by id or by key, and `runAction`, the one
// place where an action's change reaches the design store. Ribbon, menus, marking menus and the
// frame's shortcuts run through here, so an action behaves the same however it was reached.
import { useStore, type StoreState } from '../store';
import type { FeatureType } from '../types';
import { BODY_VISIBILITY_ACTIONS } from './bodies';
import { BODY_ACTIONS } from './bodyKinds';
import { EDIT_ACTIONS } from './edit';
import { ENVIRONMENT_ACTIONS } from './environments';
import { FILE_ACTIONS } from './file';
import { IMPORT_ACTIONS } from './importKinds';
import { INSPECT_ACTIONS } from './inquiry';
import { chordsOf, normalizeKey, type KeyPress } from './keys';
import { keyScopes } from './scopes';
import { PATTERN_ACTIONS } from './patternKinds';
import { PROFILE_ACTIONS } from './profileKinds';
import { SETTINGS_ACTIONS } from './settings';
import { SHEET_ACTIONS } from './sheetKinds';
import { SKETCH_ACTIONS } from './sketch';
import { STUDIO_ACTIONS } from './studio';
import { TIMELINE_ACTIONS } from './timeline';
import type { ActionChange, ActionContext, UserAction } from './types';
import { VIEW_ACTIONS } from './view';
import { WORK_ACTIONS } from './workKinds';

export type { ActionChange, ActionContext, UserAction } from './types';
export type { IconName } from './icons';
export type { KeyPress, KeyScope } from './keys';
export { isIconName } from './icons';
export { chordsOf, keyLabel, normalizeKey } from './keys';
export { keyScopes } from './scopes';
export { FILE_MENU, type FileMenuEntry } from './file';
export { themeOf } from './view';

/** The registry's own records: part modelling's and the workbench's. */
export const ACTIONS: readonly UserAction[] = [
  ...PROFILE_ACTIONS,
  ...BODY_ACTIONS,
  ...PATTERN_ACTIONS,
  ...IMPORT_ACTIONS,
  ...SHEET_ACTIONS,
  ...WORK_ACTIONS,
  ...EDIT_ACTIONS,
  ...TIMELINE_ACTIONS,
  ...BODY_VISIBILITY_ACTIONS,
  ...VIEW_ACTIONS,
  ...INSPECT_ACTIONS,
  ...SETTINGS_ACTIONS,
  ...FILE_ACTIONS,
  ...ENVIRONMENT_ACTIONS,
  ...SKETCH_ACTIONS,
  ...STUDIO_ACTIONS,
];

/**
 * The feature kinds that no action makes, with where they are made instead. Every other kind has
 * an action that makes it.
 */
export const KINDS_MADE_ELSEWHERE: Readonly<Partial<Record<FeatureType, string>>> = {
  form: 'the form environment makes it with Finish Form; Create Form only enters that environment',
};

let added: readonly (readonly UserAction[])[] = [];
let byId = new Map<string, UserAction>();
// scope → chord → action; should two actions share a chord in a scope, the first listed wins here
// and the registry's tests report the clash
let byKey = new Map<string, Map<string, UserAction>>();

function index(): void {
  const all = allActions();
  byId = new Map(all.map((a) => [a.id, a]));
  byKey = new Map();
  for (const a of all) {
    if (!a.scope) continue;
    const chords = byKey.get(a.scope) ?? new Map<string, UserAction>();
    byKey.set(a.scope, chords);
    for (const k of a.keys) if (!chords.has(k)) chords.set(k, a);
  }
}
index();

/** Every action the registry holds now: its own, then those added, in the order they came. */
export function allActions(): readonly UserAction[] {
  return [...ACTIONS, ...added.flat()];
}

/**
 * Adds an environment's actions behind those held (the composition root adds them); gives back
 * their removal. An id held already is refused: two records must not answer one id.
 */
export function addActions(list: readonly UserAction[]): () => void {
  const taken = list.filter((a) => byId.has(a.id)).map((a) => a.id);
  if (taken.length) throw new Error(`actions added twice: ${taken.join(', ')}`);
  added = [...added, list];
  index();
  return () => {
    added = added.filter((l) => l !== list);
    index();
  };
}

export function actionById(id: string): UserAction | undefined {
  return byId.get(id);
}

/**
 * The action a key press (or a chord written out) runs in this state: the first live scope that
 * binds it wins. Whether the action may run is `runAction`'s question.
 */
export function actionForKey(press: KeyPress | string, state: StoreState): UserAction | undefined {
  const chords =
    typeof press === 'string' ? [normalizeKey(press)].filter((c): c is string => c !== null) : chordsOf(press);
  for (const scope of keyScopes(state)) {
    const bound = byKey.get(scope);
    for (const chord of chords) {
      const action = bound?.get(chord);
      if (action) return action;
    }
  }
  return undefined;
}

export type RunResult =
  { ran: true; change: ActionChange } | { ran: false; reason: 'unknown' | 'unbound' | 'disabled' };

/**
 * Runs the action `id` on the design store, unless it is unknown or disabled now. A shortcut or
 * menu pick of a disabled action says why it is off, where the action tells.
 */
export function runAction(id: string, ctx: ActionContext = {}): RunResult {
  const action = actionById(id);
  if (!action) return { ran: false, reason: 'unknown' };
  const state = useStore.getState();
  if (!action.enabled(state, ctx)) {
    const why = ctx.via === 'key' || ctx.via === 'menu' ? action.whyOff?.(state, ctx) : undefined;
    if (why) state.toast(why, 'error');
    return { ran: false, reason: 'disabled' };
  }
  const change = action.perform(state, ctx);
  applyChange(change);
  return { ran: true, change };
}

/** Runs what a key press is bound to now, as reached by a shortcut. */
export function runKey(press: KeyPress | string, ctx: ActionContext = {}): RunResult {
  const action = actionForKey(press, useStore.getState());
  if (!action) return { ran: false, reason: 'unbound' };
  return runAction(action.id, { ...ctx, via: 'key' });
}

function applyChange(change: ActionChange): void {
  for (const { name, args } of change.calls ?? []) {
    // `call` checked the arguments against this action's own signature when the change was made
    const run = useStore.getState()[name] as (...a: readonly unknown[]) => unknown;
    run(...args);
  }
  if (change.message) useStore.getState().toast(change.message.text, change.message.level);
}
