// The context menus of the browser tree and the timeline: a list of registry actions fixed at the
// pointer, above everything else. An entry shows its action's label as the state gives it
// (Suppress / Unsuppress) and is disabled when the action may not run; choosing one runs it
// through the registry and closes the menu. A press outside the menu or Escape closes it too.
import { useRef, type ReactNode } from 'react';
import { actionById, runAction, type ActionContext } from '../model/actions';
import { useStore, type StoreState } from '../model/store';
import { useKeptInside } from '../widgets/useKeptInside';
import { useOutsideClick, useOverlayKeys } from './frame/useOutsideClick';
import '../styles/browser.css';

export type MenuEntry =
  | {
      action: string;
      ctx: ActionContext;
      danger?: boolean;
      /** what the entry does instead of running the action (Rename opens the name field) */
      run?: () => void;
    }
  | 'separator';

function labelOf(id: string, s: StoreState, ctx: ActionContext): string {
  const a = actionById(id);
  if (!a) return id;
  return a.show?.(s, ctx).label ?? a.label;
}

/** The label and enablement of an action as the current state gives them. */
export function useActionView(id: string, ctx: ActionContext): { label: string; enabled: boolean } {
  const label = useStore((s) => labelOf(id, s, ctx));
  const enabled = useStore((s) => actionById(id)?.enabled(s, ctx) ?? false);
  return { label, enabled };
}

function MenuItem({ entry, onClose }: { entry: Exclude<MenuEntry, 'separator'>; onClose: () => void }) {
  const { label, enabled } = useActionView(entry.action, entry.ctx);
  return (
    <button
      type="button"
      role="menuitem"
      className={`ctx-item${entry.danger ? ' danger' : ''}`}
      disabled={!enabled}
      onClick={(e) => {
        e.stopPropagation();
        if (entry.run) entry.run();
        else runAction(entry.action, { via: 'menu', ...entry.ctx });
        onClose();
      }}
    >
      {label}
    </button>
  );
}

export function ContextMenu({
  x,
  y,
  entries,
  onClose,
}: {
  x: number;
  y: number;
  entries: readonly MenuEntry[];
  onClose: () => void;
}): ReactNode {
  const ref = useRef<HTMLDivElement>(null);
  useOutsideClick(ref, onClose);
  useKeptInside(ref, [x, y, entries.length], { anchor: { x, y } });
  useOverlayKeys((e) => {
    if (e.key !== 'Escape') return false;
    // the menu takes this Escape: it does not also clear the selection
    onClose();
    return true;
  });
  return (
    <div
      ref={ref}
      className="ctx-menu"
      role="menu"
      style={{ left: x, top: y }}
      onContextMenu={(e) => e.preventDefault()}
    >
      {entries.map((entry, i) =>
        entry === 'separator' ? (
          <div key={i} className="ctx-sep" role="separator" />
        ) : (
          <MenuItem key={i} entry={entry} onClose={onClose} />
        ),
      )}
    </div>
  );
}
