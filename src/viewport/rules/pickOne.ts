// How one click changes a list of picks, and the click modifiers: Ctrl (or Cmd) only removes,
// Shift only adds, a plain click toggles inside a command and replaces the selection outside one.

export type Modifier = 'remove' | 'add' | 'toggle' | 'replace';

/**
 * The list after a click on `item`: "remove" takes it out; an item already there stays with
 * "add" and goes otherwise; a new item is appended unless the click only removes. `same` tells
 * a listed entry that stands for the item.
 */
export function pickOne<T>(
  list: readonly T[],
  item: T,
  mod: Modifier,
  same: (listed: T, item: T) => boolean = Object.is,
): T[] {
  const has = list.some((x) => same(x, item));
  if (mod === 'remove' || (has && mod !== 'add')) return list.filter((x) => !same(x, item));
  return has ? [...list] : [...list, item];
}

/** The modifier of a click: Ctrl or Cmd removes, Shift adds, else toggle in a command and replace outside. */
export function modifierOf(
  keys: { ctrlKey: boolean; metaKey: boolean; shiftKey: boolean },
  inCommand: boolean,
): Modifier {
  if (keys.ctrlKey || keys.metaKey) return 'remove';
  if (keys.shiftKey) return 'add';
  return inCommand ? 'toggle' : 'replace';
}
