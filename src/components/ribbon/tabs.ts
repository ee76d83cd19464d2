// Which tabs the ribbon shows and which one is selected, from what the environments bring: each
// stacks its tabs on those of the environments after it in priority, and asks for its home tab in
// the states it says. The selection follows their asks whenever they change; between changes it
// stays where the user put it.
import type { Environment, RibbonTab } from '../../model/environment';
import type { StoreState } from '../../model/store';

/** What the ribbon shows in a state: its tabs, and each environment's ask, in priority order. */
export interface RibbonView {
  readonly tabs: readonly RibbonTab[];
  readonly asks: readonly Ask[];
}

/** An environment's ask: its home tab (null for none), whether it is a base, whether it keeps the user's tab. */
export interface Ask {
  readonly home: string | null;
  readonly base: boolean;
  readonly keepsUserTab: boolean;
}

/** The ribbon in this state, from the environments in priority order. */
export function ribbonView(envs: readonly Environment[], state: StoreState): RibbonView {
  let tabs: readonly RibbonTab[] = [];
  for (let i = envs.length - 1; i >= 0; i--) tabs = envs[i].ribbon?.tabs?.(tabs, state) ?? tabs;
  const asks = envs.map((env) => ({
    home: env.ribbon?.home?.(state) ?? null,
    base: env.ribbon?.base ?? false,
    keepsUserTab: env.ribbon?.keepsUserTab ?? false,
  }));
  return { tabs, asks };
}

/** Whether two views show the same tabs and ask the same: the ribbon draws again only when not. */
export function sameView(a: RibbonView, b: RibbonView): boolean {
  return (
    a.tabs.length === b.tabs.length &&
    a.tabs.every((t, i) => t === b.tabs[i]) &&
    a.asks.length === b.asks.length &&
    a.asks.every((ask, i) => {
      const other = b.asks[i];
      return ask.home === other.home && ask.base === other.base && ask.keepsUserTab === other.keepsUserTab;
    })
  );
}

/**
 * The selected tab after the ribbon went from `before` to `now` (`before` null: at start, when
 * every home asked for counts as new).
 */
export function followTab(selected: string, before: RibbonView | null, now: RibbonView): string {
  const shows = (id: string) => now.tabs.some((t) => t.id === id);
  const fallback = () => now.asks.find((a) => a.base && a.home !== null && shows(a.home))?.home ?? now.tabs[0]?.id;
  const was = (i: number) => before?.asks[i]?.home ?? null;
  let next = selected;
  const entered = now.asks.findIndex((a, i) => a.home !== null && a.home !== was(i));
  if (entered >= 0) {
    next = now.asks[entered].home!;
    if (now.asks[entered].base) {
      const above = now.asks.slice(0, entered).find((a) => !a.base && a.home !== null && shows(a.home));
      if (above) next = above.home!;
    }
  } else if (now.asks.some((a, i) => a.home === null && was(i) !== null && (!a.keepsUserTab || was(i) === next))) {
    next = fallback() ?? next;
  }
  return shows(next) ? next : (fallback() ?? next);
}
