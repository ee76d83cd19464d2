// The workspace switch: the active workspace's name in capitals, opening a menu of the workspaces
// with a line on each: those the open document can be shown in (all five for a part, fewer for an
// assembly, as its kind of document says). An environment that is none of them shows the first.
import { useRef, useState } from 'react';
import { actionById, runAction } from '../../model/actions';
import { canEnter } from '../../model/input';
import { useStore, type StoreState } from '../../model/store';
import { Icon } from '../../widgets/Icon';
import { useOutsideClick, useOverlayKeys } from '../../widgets/useOutsideClick';
import { useKeptInside } from '../../widgets/useKeptInside';

/** The workspaces in order: the environment each enters and the action that enters it. */
export const WORKSPACES: readonly { env: StoreState['env']; action: string }[] = [
  { env: 'model', action: 'workspace.design' },
  { env: 'sheet', action: 'env.sheet' },
  { env: 'render', action: 'workspace.render' },
  { env: 'drawing', action: 'env.drawing' },
  { env: 'mesh', action: 'env.mesh' },
];

export function WorkspaceSwitch() {
  const env = useStore((s) => s.env);
  const [open, setOpen] = useState(false);
  const anchor = useRef<HTMLDivElement>(null);
  const current = WORKSPACES.find((w) => w.env === env) ?? WORKSPACES[0]!;

  useOutsideClick(anchor, () => setOpen(false), { active: open });
  useOverlayKeys((e) => {
    if (e.key !== 'Escape') return false;
    setOpen(false);
    return true;
  }, open);
  const menu = useRef<HTMLDivElement>(null);
  useKeptInside(menu, [open], { anchor });

  return (
    <div className="ws-anchor" ref={anchor}>
      <button
        type="button"
        className="ws-btn"
        title="Change workspace"
        aria-expanded={open}
        onClick={() => setOpen((o) => !o)}
      >
        {actionById(current.action)!.label.toUpperCase()} ▾
      </button>
      {open && (
        <div className="menu ws-menu" role="menu" ref={menu}>
          {WORKSPACES.filter((w) => canEnter(w.env, useStore.getState())).map((w) => {
            const a = actionById(w.action)!;
            // the switch enters a workspace; choosing the active one leaves it as setEnv does
            return (
              <button
                key={w.env}
                type="button"
                role="menuitem"
                className={`menu-item${w.env === env ? ' active' : ''}`}
                onClick={() => {
                  setOpen(false);
                  runAction(a.id, { via: 'menu' });
                }}
              >
                <Icon name={a.icon} size={16} />
                <span className="menu-text">
                  {a.label.toUpperCase()}
                  {a.hint && <span className="menu-hint">{a.hint}</span>}
                </span>
                {w.env === env && <span className="menu-key">✓</span>}
              </button>
            );
          })}
        </div>
      )}
    </div>
  );
}
