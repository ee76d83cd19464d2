// Who takes a key press or a press in the 3D view, in one order: an open menu or modal dialog
// (the newest first), then the active environment, then the action registry. This module holds
// the registered environments and the open overlays and answers who takes an event (and which
// workspaces the open document can be shown in, as the kind of document it is says); it adds no
// listener itself: the frame's input router and the view's pointer offer their events here, and
// the router notes the modifier keys for whoever watches them (the view's profile hover).
import type { Environment, EnvironmentId, FrameLayer, FramePlace, FrameSlot, InputOverlay } from './environment';
import { ENVS, type Env } from './environmentIds';
import type { StoreState } from './store';
import type { FeatureType, SketchData } from './types';

let registered: readonly Environment[] = [];
let overlays: readonly InputOverlay[] = [];
let modifierWatchers: readonly ((ctrlHeld: boolean) => void)[] = [];

/**
 * Adds an environment behind those registered before it (registering an id again replaces that
 * one in its place); gives back its removal. The composition root registers them in priority order.
 */
export function registerEnvironment(env: Environment): () => void {
  const at = registered.findIndex((e) => e.id === env.id);
  registered = at < 0 ? [...registered, env] : registered.map((e, i) => (i === at ? env : e));
  return () => {
    registered = registered.filter((e) => e !== env);
  };
}

/** The registered environments, in priority order. */
export function environments(): readonly Environment[] {
  return registered;
}

export function environmentById(id: EnvironmentId): Environment | undefined {
  return registered.find((e) => e.id === id);
}

/** The environment that owns the input in this state: the first registered that is active. */
export function activeEnvironment(state: StoreState): Environment | null {
  return registered.find((e) => e.active(state)) ?? null;
}

/**
 * The workspaces the active document can be shown in: those of the kind of document it is (an
 * assembly), or every one for a part.
 */
export function documentWorkspaces(state: StoreState): readonly Env[] {
  const kind = registered.find((e) => e.opens?.holdsActive())?.opens;
  return kind ? kind.workspaces(state) : ENVS;
}

/** Whether the active document can be shown in the workspace `env`. */
export function canEnter(env: Env, state: StoreState): boolean {
  return documentWorkspaces(state).includes(env);
}

/**
 * The screen that takes a place of the frame in this state: the first registered environment's
 * whose slot there shows; null leaves the place to the part's own screen.
 */
export function frameSlot(place: FramePlace, state: StoreState): FrameSlot | null {
  for (const env of registered) {
    const slot = env.frame?.[place];
    if (slot?.shows(state)) return slot;
  }
  return null;
}

/**
 * The rows an environment adds to the command dialog of a feature kind: the first registered
 * environment's that has any; null for none.
 */
export function commandRowsOf(kind: FeatureType): unknown {
  for (const env of registered) {
    const rows = env.commandRows?.[kind];
    if (rows) return rows;
  }
  return null;
}

/**
 * The sketch solved by the first registered environment that solves sketches; null when none
 * does or when its constraints cannot all hold.
 */
export function solvedSketch(sketch: SketchData): SketchData | null {
  const env = registered.find((e) => e.solveSketch);
  return env?.solveSketch?.(sketch) ?? null;
}

/** The screens drawn in a layered place of the frame in this state: every registered environment's that shows, in order. */
export function frameLayer(layer: FrameLayer, state: StoreState): FrameSlot[] {
  return registered.flatMap((env) => {
    const slot = env.frame?.[layer];
    return slot?.shows(state) ? [slot] : [];
  });
}

/** Calls back whenever an environment's frame slots may show or hide; gives back what stops it. */
export function watchFrameSlots(changed: () => void): () => void {
  const stops = registered.flatMap((env) => (env.frame?.watch ? [env.frame.watch(changed)] : []));
  return () => stops.forEach((stop) => stop());
}

/** Opens an overlay that is offered keys before everything else; gives back its closing. */
export function openOverlay(overlay: InputOverlay): () => void {
  overlays = [overlay, ...overlays];
  return () => {
    overlays = overlays.filter((o) => o !== overlay);
  };
}

/** Whether a modal dialog is open, so that no shortcut acts behind it. */
export function keysHeld(): boolean {
  return overlays.some((o) => o.holdsKeys);
}

/** Who took an event: an overlay, or the environment of that name. */
export type Taker = 'overlay' | EnvironmentId;

/**
 * Offers a key press to the open overlays, then to the active environment; answers who took it. A
 * modal dialog's overlay passes no key on: what is behind it takes none.
 */
export function offerKey(e: KeyboardEvent, state: StoreState): Taker | null {
  for (const o of overlays) {
    if (o.key(e)) return 'overlay';
    if (o.holdsKeys) return null;
  }
  const env = activeEnvironment(state);
  return env?.key?.(e) ? env.id : null;
}

/** Offers an event of the view's pointer to the active environment; answers who took it. */
export function offerPointer(e: PointerEvent | MouseEvent, state: StoreState): EnvironmentId | null {
  const env = activeEnvironment(state);
  return env?.pointer?.(e) ? env.id : null;
}

/** Calls `watch` with whether Ctrl is held at every key press and release; gives back its removal. */
export function watchModifiers(watch: (ctrlHeld: boolean) => void): () => void {
  modifierWatchers = [...modifierWatchers, watch];
  return () => {
    modifierWatchers = modifierWatchers.filter((w) => w !== watch);
  };
}

/** The input router's note of a key press or release, for the modifier watchers. */
export function noteModifiers(e: KeyboardEvent): void {
  for (const watch of modifierWatchers) watch(e.ctrlKey || e.metaKey);
}

/** A text field: an input, a text area or editable content, where keys and menus are the field's. */
export function isTextField(target: EventTarget | null): boolean {
  if (typeof Element === 'undefined' || !(target instanceof Element)) return false;
  if (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA') return true;
  if ((target as HTMLElement).isContentEditable) return true;
  const host = target.closest('[contenteditable]');
  return host !== null && host.getAttribute('contenteditable') !== 'false';
}

/** Where a key belongs to the element it is typed into: a text field or a choice list. */
export function ownsKeys(target: EventTarget | null): boolean {
  if (isTextField(target)) return true;
  return typeof Element !== 'undefined' && target instanceof Element && target.tagName === 'SELECT';
}
