// The shape every feature-command button shares: it starts the command of its kind (replacing a
// running one), is drawn active while that command runs, and its result reaches the part's
// history as one step when the command is confirmed. Starting commands comes with the command
// machinery of the store, so these actions say so for now.
import type { StoreState } from '../store';
import type { CommandKind } from '../session';
import type { IconName } from './icons';
import type { KeyScope } from './keys';
import { pending, type UserAction } from './types';

export interface CommandButton {
  label: string;
  icon: IconName;
  /** a shortcut of the model scope */
  key?: string;
}

/** The action of the command button for `kind`. */
export function commandAction(kind: CommandKind, button: CommandButton): UserAction {
  const binding = button.key ? { keys: [button.key], scope: 'model' as KeyScope } : {};
  return pending({
    id: kind,
    label: button.label,
    icon: button.icon,
    makes: kind,
    undo: 'commit',
    active: (s: StoreState) => s.command?.kind === kind,
    ...binding,
  });
}

/**
 * Another button that starts the command of `kind`, under its own label or with a variant of the
 * draft (surface output, a preset); drawn active with the command only when `tracksCommand`.
 */
export function commandVariant(
  id: string,
  kind: CommandKind,
  button: CommandButton,
  tracksCommand = false,
): UserAction {
  return pending({
    id,
    label: button.label,
    icon: button.icon,
    makes: kind,
    undo: 'commit',
    ...(tracksCommand ? { active: (s: StoreState) => s.command?.kind === kind } : {}),
  });
}
