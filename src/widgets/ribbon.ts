// The ribbon's data: a button, a column of buttons and a panel of columns, as the tabs describe
// them and the panel draws them; and where an environment's tab goes among those below it.
import type { IconName } from '../model/actions';
import type { RibbonTab } from '../model/environment';

export interface Btn {
  icon: IconName;
  label: string;
  /** the shortcut shown in the tooltip */
  key?: string;
  /** the tooltip key: a command kind, or "sk-" and a sketch tool */
  img?: string;
  run?: () => void;
  active?: boolean;
  disabled?: boolean;
  /** variants, in a drop-down: makes a split button */
  menu?: Btn[];
  /** a split button whose main button always stays as given: a variant from the drop-down runs
   * once and is not remembered */
  fixed?: boolean;
  /** the registry action the button stands for; its live state overrides the fields above */
  action?: string;
  /** never drawn active, whatever its action's state */
  stateless?: boolean;
  /** a small button drawn as its icon alone; the label is its tooltip and its accessible name */
  compact?: boolean;
}

/** A column: one large button, or a stack of small ones. */
export type Col = Btn | Btn[];

/** A titled group of columns on a tab. */
export interface PanelSpec {
  title: string;
  cols: Col[];
}

/** The tabs with `tab` put after the first of `anchors` that shows; unchanged when none does. */
export function placeAfter(
  tabs: readonly RibbonTab[],
  anchors: readonly string[],
  tab: RibbonTab,
): readonly RibbonTab[] {
  for (const anchor of anchors) {
    const at = tabs.findIndex((t) => t.id === anchor);
    if (at >= 0) return [...tabs.slice(0, at + 1), tab, ...tabs.slice(at + 1)];
  }
  return tabs;
}
