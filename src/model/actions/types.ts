// The user action record: one thing the user can do from a ribbon button, a menu entry, a marking
// menu entry or a shortcut, with what it is called, how it looks, when it may run and what it
// changes. `perform` only describes its change (calls of the store's named actions, a message);
// applying it is `runAction`'s job, so records stay plain data and
// pure functions that tests can call with any state.
import type { StoreState } from '../store';
import type { FeatureType } from '../types';
import type { IconName } from './icons';
import type { KeyScope } from './keys';

type ActionName = {
  [K in keyof StoreState]: StoreState[K] extends (...args: never[]) => unknown ? K : never;
}[keyof StoreState];

type ArgsOf<F> = F extends (...args: infer A) => unknown ? A : never;

/** A call of one of the store's public actions. */
export type StoreCall = { [K in ActionName]: { name: K; args: ArgsOf<StoreState[K]> } }[ActionName];

export function call<K extends ActionName>(name: K, ...args: ArgsOf<StoreState[K]>): StoreCall {
  return { name, args } as StoreCall;
}

export interface ActionMessage {
  text: string;
  level: 'info' | 'error';
}

/**
 * What an action changes: the store's named actions it calls, in order, then the message it
 * shows; an empty change does nothing.
 */
export interface ActionChange {
  calls?: readonly StoreCall[];
  message?: ActionMessage;
}

/** What the caller knows that the state does not. */
export interface ActionContext {
  /** how the action was reached: a shortcut confirms some actions with a message */
  via?: 'key' | 'click' | 'menu';
  /** the feature a browser or timeline entry acts on (else the feature selected there) */
  feature?: string;
  /** the body a body entry acts on */
  body?: number;
  /** typed text, for renaming */
  text?: string;
  /** what an environment's menu entry acts on: an occurrence, a joint or a component of an assembly */
  target?: string;
  /** the variant picked from a split button's drop-down (a joint type) */
  variant?: string;
  /** the system asks for a light appearance (for the "system" theme) */
  prefersLight?: boolean;
}

interface ActionRecord {
  /** unique; a feature command's action is named after its kind */
  id: string;
  /** the text on the button or entry */
  label: string;
  icon: IconName;
  /** a second line or description under the label */
  hint?: string;
  /** the feature kind the action makes, when it makes one */
  makes?: FeatureType;
  enabled(state: StoreState, ctx: ActionContext): boolean;
  /**
   * Why the action is off now, said when a shortcut or a menu pick asks for it anyway (a button
   * that is off cannot be pressed); nothing where the off state explains itself.
   */
  whyOff?(state: StoreState, ctx: ActionContext): string | undefined;
  /** drawn highlighted: the command, mode or setting it stands for is on */
  active?(state: StoreState, ctx: ActionContext): boolean;
  /**
   * For an action whose `active` reads state outside the design store (an environment's own
   * store): calls back whenever that state changes; gives back what stops it.
   */
  follow?(onChange: () => void): () => void;
  /** label and icon where they follow the state (Light Mode / Dark Mode, Show / Hide) */
  show?(state: StoreState, ctx: ActionContext): { label: string; icon: IconName };
  perform(state: StoreState, ctx: ActionContext): ActionChange;
}

/** Shortcuts, normalised (`normalizeKey`), and the scope they apply in. */
type Binding = { keys: readonly string[]; scope: KeyScope } | { keys?: undefined; scope?: undefined };

export type UserAction = ActionRecord & Binding;

export const always = (): boolean => true;

export const noChange: ActionChange = {};

export function info(text: string): ActionChange {
  return { message: { text, level: 'info' } };
}

export function pendingMessage(label: string): string {
  return `${label} is not part of this build yet`;
}

/** A command's state the rules of several actions share: a command runs or a sketch is open. */
export function busy(s: StoreState): boolean {
  return s.command !== null || s.mode === 'sketch';
}
