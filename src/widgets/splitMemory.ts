// Which variant each split button of the ribbon shows: the one used last, kept for the session so
// that it survives switching tabs and closing and reopening a sketch. A split button is known by
// its first variant, so the same drop-down on two tabs shares one memory.
import { useSyncExternalStore } from 'react';
import type { Btn } from './ribbon';

/** per split button (its first variant's id), the id of the variant used last */
let last: Readonly<Record<string, string>> = {};
const listeners = new Set<() => void>();

function setLast(next: Readonly<Record<string, string>>): void {
  last = next;
  for (const listener of listeners) listener();
}

function follow(onChange: () => void): () => void {
  listeners.add(onChange);
  return () => listeners.delete(onChange);
}

/** A button's id among its siblings: its registry action, else its label. */
const idOf = (b: Btn): string => b.action ?? b.label;

const splitOf = (menu: readonly Btn[]): string | undefined => (menu[0] ? idOf(menu[0]) : undefined);

/** Notes that `variant` of the split button with these variants was used. */
export function rememberVariant(menu: readonly Btn[], variant: Btn): void {
  const split = splitOf(menu);
  const id = idOf(variant);
  if (split === undefined || !menu.some((b) => idOf(b) === id)) return;
  if (last[split] === id) return;
  setLast({ ...last, [split]: id });
}

/** Forgets every choice: a fresh session. */
export function forgetVariants(): void {
  setLast({});
}

/**
 * The button a split button draws: the variant used last, with the whole drop-down; the button
 * as given while none was used, or always when it is `fixed`. Other buttons are drawn as they are.
 */
export function useShownVariant(btn: Btn): Btn {
  const menu = btn.fixed ? undefined : btn.menu;
  const lastId = useSyncExternalStore(follow, () => (menu ? last[splitOf(menu) ?? ''] : undefined));
  const variant = menu && lastId !== undefined ? menu.find((b) => idOf(b) === lastId) : undefined;
  return variant ? { ...variant, menu } : btn;
}
