// The shape every feature-command button shares: it starts the command of its kind (replacing a
// running one), is drawn active while that command runs, and its result reaches the part's
// history as one step when the command is confirmed. Variants start the same kind as a surface
// or with a preset over its defaults.
import { HEM_PRESET } from '../commands';
import type { StoreState } from '../store';
import type { CommandKind } from '../session';
import type { Feature } from '../types';
import type { IconName } from './icons';
import type { KeyScope } from './keys';
import { always, call, type StoreCall, type UserAction } from './types';

export interface CommandButton {
  label: string;
  icon: IconName;
  /** a shortcut of the model scope */
  key?: string;
}

function commandRecord(id: string, kind: CommandKind, button: CommandButton, start: StoreCall): UserAction {
  const binding = button.key ? { keys: [button.key], scope: 'model' as KeyScope } : {};
  return {
    id,
    label: button.label,
    icon: button.icon,
    makes: kind,
    enabled: always,
    perform: () => ({ calls: [start] }),
    ...binding,
  } as UserAction;
}

/** The action of the command button for `kind`. */
export function commandAction(kind: CommandKind, button: CommandButton): UserAction {
  return {
    ...commandRecord(kind, kind, button, call('startCommand', kind)),
    active: (s: StoreState) => s.command?.kind === kind,
  };
}

/** How a variant starts its kind: as a surface, or with fields over the kind's defaults. */
export type VariantStart = { surface: true } | { preset: Partial<Feature> } | Record<string, never>;

/**
 * Another button that starts the command of `kind`, under its own label or with a variant of the
 * draft (surface output, a preset); drawn active with the command only when `tracksCommand`.
 */
export function commandVariant(
  id: string,
  kind: CommandKind,
  button: CommandButton,
  tracksCommand = false,
  how: VariantStart = {},
): UserAction {
  const start =
    'surface' in how
      ? call('startSurface', kind as 'extrude' | 'revolve' | 'sweep' | 'loft')
      : 'preset' in how
        ? call('startCommand', kind, how.preset)
        : call('startCommand', kind);
  const record = commandRecord(id, kind, button, start);
  return tracksCommand ? { ...record, active: (s: StoreState) => s.command?.kind === kind } : record;
}

/** The Hem button's start: a flange folded flat, patched onto the draft its own start made. */
export const HEM: VariantStart = { preset: HEM_PRESET };
