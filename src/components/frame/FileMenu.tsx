// The File button and its menu, in the ribbon's row. Each entry runs its registry action, after
// the menu has closed; an entry whose part has not landed yet says so when chosen.
import { useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { FILE_MENU, actionById, keyLabel, runAction, type UserAction } from '../../model/actions';
import { useStore } from '../../model/store';
import { Icon } from '../../widgets/Icon';
import { useOutsideClick, useOverlayKeys } from '../../widgets/useOutsideClick';
import { useKeptInside } from '../../widgets/useKeptInside';

function Entry({ action, onChosen }: { action: UserAction; onChosen: () => void }) {
  const enabled = useStore((s) => action.enabled(s, {}));
  const key = action.keys?.[0];
  return (
    <button
      type="button"
      role="menuitem"
      className="menu-item"
      disabled={!enabled}
      onClick={() => {
        // the menu is gone from the screen before the entry opens a dialog of its own
        flushSync(onChosen);
        runAction(action.id, { via: 'menu' });
      }}
    >
      <Icon name={action.icon} size={16} />
      <span className="menu-text">
        {action.label}
        {action.hint && <span className="menu-hint">{action.hint}</span>}
      </span>
      {key && <span className="menu-key">{keyLabel(key)}</span>}
    </button>
  );
}

export function FileMenu() {
  const [open, setOpen] = useState(false);
  const anchor = useRef<HTMLDivElement>(null);

  useOutsideClick(anchor, () => setOpen(false), { active: open });
  useOverlayKeys((e) => {
    if (e.key !== 'Escape') return false;
    setOpen(false);
    return true;
  }, open);
  const menu = useRef<HTMLDivElement>(null);
  useKeptInside(menu, [open], { anchor });

  return (
    <div className="file-menu-anchor" ref={anchor}>
      <button type="button" className="file-btn" aria-expanded={open} onClick={() => setOpen((o) => !o)}>
        File
      </button>
      {open && (
        <div className="menu file-menu" role="menu" ref={menu}>
          {FILE_MENU.map((entry, i) => {
            if (entry === 'separator') return <div key={`sep${i}`} className="menu-sep" />;
            const action = actionById(entry.action);
            return action ? <Entry key={action.id} action={action} onChosen={() => setOpen(false)} /> : null;
          })}
        </div>
      )}
    </div>
  );
}
