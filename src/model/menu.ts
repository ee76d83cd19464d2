// A menu as the frame draws it and the environments fill it: entries that run when chosen, laid
// out on the marking menu's compass slots or in its list. Data only, so that an environment can
// build its menu without reaching for the frame's components.
import type { IconName } from './actions/icons';

export interface MenuItem {
  /** the text; "-" in a list draws a separator */
  label: string;
  icon?: IconName;
  run: () => void;
  /** shows a check mark (in the list) */
  check?: boolean;
  disabled?: boolean;
}

export type Slot = 'n' | 'ne' | 'e' | 'se' | 'sw' | 'w' | 'nw';

/** The items by slot; south holds the overflow list. */
export type Radial = Partial<Record<Slot, MenuItem>>;

/** A context menu: the radial items and the list below them. */
export interface ContextMenu {
  radial: Radial;
  list: MenuItem[];
  /** the list's title; the model's menu has none of its own */
  title?: string;
}
