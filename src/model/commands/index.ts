// The command kinds behind one dispatch: every kind's table, the start checks in their order, the
// default draft of a new command (named over the active features, with the inch defaults of an
// inch document) and the pick mode an edit starts with.
import { newId, nextName } from '../ids';
import type { CommandKind, PickMode } from '../session';
import { FEATURE_TYPES, type Feature, type FeatureOf, type FeatureType, type LenUnit } from '../types';
import { unitDraft } from '../units';
import { BODY_COMMANDS } from './bodyKinds';
import { hasBody, type DraftContext } from './context';
import type { KindCommand, KindTables } from './kind';
import { PATTERN_COMMANDS } from './patternKinds';
import { PROFILE_COMMANDS } from './profileKinds';
import { SHEET_COMMANDS } from './sheetKinds';
import { WORK_COMMANDS } from './workKinds';

export { SOLID_TYPES, type DraftContext } from './context';
export { HEM_PRESET } from './sheetKinds';
export { UCS_ALIGNED_MESSAGE } from './workKinds';
export type { KindCommand } from './kind';

/** Every command kind's table. */
export const COMMANDS: KindTables<CommandKind> = {
  ...PROFILE_COMMANDS,
  ...BODY_COMMANDS,
  ...PATTERN_COMMANDS,
  ...SHEET_COMMANDS,
  ...WORK_COMMANDS,
};

export function isCommandKind(kind: string): kind is CommandKind {
  return Object.prototype.hasOwnProperty.call(COMMANDS, kind);
}

/** The kinds that run as commands, in kind order: those with a table (the type asks one of each). */
export const COMMAND_KINDS: readonly CommandKind[] = FEATURE_TYPES.filter(isCommandKind);

export const commandOf = <K extends CommandKind>(kind: K): KindCommand<K> => COMMANDS[kind] as KindCommand<K>;

export const NO_BODY_MESSAGE = 'Create a solid body first';
export const NO_SKETCH_MESSAGE = 'Create a sketch first';

/** Why a command of `kind` cannot start now (the body test first), or null. */
export function startRefusal(kind: CommandKind, ctx: DraftContext): string | null {
  const table = commandOf(kind);
  if (table.needsBody && !hasBody(ctx)) return NO_BODY_MESSAGE;
  if (table.needsSketch && !ctx.features.some((f) => f.type === 'sketch')) return NO_SKETCH_MESSAGE;
  return null;
}

/** The kinds whose table raises the flag, in kind order. */
const kindsWith = (flag: 'profile' | 'pickOnBase'): readonly CommandKind[] =>
  COMMAND_KINDS.filter((k) => COMMANDS[k][flag] === true);

/** The kinds that need a picked profile (unless they make a surface from curves). */
export const PROFILE_TYPES: readonly FeatureType[] = kindsWith('profile');

/** Commands that pick edges or faces of the part while their own preview changes it. */
export const PICK_ON_BASE: ReadonlySet<FeatureType> = new Set(kindsWith('pickOnBase'));

/** The pick mode editing a feature of each kind starts with, for the kinds that pick anything. */
export const PICK_OF: Readonly<Partial<Record<CommandKind, PickMode>>> = Object.fromEntries(
  COMMAND_KINDS.flatMap((k) => {
    const pick = COMMANDS[k].editPick;
    return pick ? [[k, pick]] : [];
  }),
);

/** The pick mode an edit of this feature starts with. */
export function editPick(f: Feature): PickMode {
  if (f.type === 'workPlane' && f.method === '3points') return 'point3d';
  if (f.type === 'sketch3d') return 'edit3d';
  if ((f.type === 'extrude' || f.type === 'revolve' || f.type === 'sweep') && f.surface) return 'curves';
  return isCommandKind(f.type) ? (PICK_OF[f.type] ?? 'none') : 'none';
}

/** Whether the origin planes are shown, to be picked, while a command of this kind runs. */
export const showsOriginPlanes = (kind: CommandKind): boolean => COMMANDS[kind].originPlanes === true;

/** The draft after `patch` was put in, with what the new values rule out taken away. */
export function settleDraft(draft: Feature, patch: Partial<Feature>): Feature {
  if (!isCommandKind(draft.type)) return draft;
  const settle = commandOf(draft.type).settle as ((d: Feature, p: Partial<Feature>) => Feature) | undefined;
  return settle ? settle(draft, patch) : draft;
}

/** Why a draft that lacks no pick still cannot be confirmed, or null. */
export function confirmError(draft: Feature): string | null {
  if (!isCommandKind(draft.type)) return null;
  const check = commandOf(draft.type).confirmError as ((d: Feature) => string | null) | undefined;
  return check ? check(draft) : null;
}

/**
 * A new command's draft and the pick mode it starts with: fresh id, the next free name over the
 * active features, the kind's defaults, then the round inch values of an inch document.
 */
export function defaultDraft<K extends CommandKind>(
  kind: K,
  ctx: DraftContext,
  unit: LenUnit,
): { draft: FeatureOf<K>; pick: PickMode } {
  const table = commandOf(kind);
  const draft = { id: newId('f'), name: nextName(ctx.features, kind), type: kind, ...table.draft(ctx) } as FeatureOf<K>;
  return { draft: unitDraft(draft, unit), pick: table.pick };
}
