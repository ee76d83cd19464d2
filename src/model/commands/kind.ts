// The shape of one command kind's table: what the command needs before it starts, the pick mode it
// starts and edits with, whether it shows the origin planes, its default draft and what, beyond a
// missing pick, keeps its draft from being confirmed.
import type { CommandKind, PickMode } from '../session';
import type { FeatureOf } from '../types';
import type { DraftContext } from './context';

/** A draft's kind fields, without the id, name and tag that every new draft gets alike. */
export type DraftFields<K extends CommandKind> = Omit<FeatureOf<K>, 'id' | 'name' | 'type'>;

export interface KindCommand<K extends CommandKind> {
  /** refused while the current result has no body */
  needsBody: boolean;
  /** refused while no sketch lies among the active features */
  needsSketch: boolean;
  /** what the 3D view lets the user click when a new command starts */
  pick: PickMode;
  /** what it lets the user click when an existing feature is edited; none when absent */
  editPick?: PickMode;
  /** the origin planes are shown while the command runs, to be picked */
  originPlanes?: true;
  /** needs a picked profile before it is previewed or made, unless it makes a surface from curves */
  profile?: true;
  /** picks edges or faces of the part while its own preview changes it: they are picked on the part without it */
  pickOnBase?: true;
  draft(ctx: DraftContext): DraftFields<K>;
  /** the draft after a change, where one field's new value rules out another's */
  settle?(draft: FeatureOf<K>, patch: Partial<FeatureOf<K>>): FeatureOf<K>;
  /** why a complete draft still cannot be confirmed, or null */
  confirmError?(draft: FeatureOf<K>): string | null;
}

/** One table per command kind. */
export type KindTables<K extends CommandKind> = { [P in K]: KindCommand<P> };
