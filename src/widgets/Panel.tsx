// The ribbon's buttons and panels. A `Btn` is one button: a large one stands alone in its column
// (icon above a label that may wrap), small ones stack up to three (or four) in a column (icon left
// of a one-line label). A button made from a registry action takes its label, icon, shortcut,
// enabled and active state from the action; other environments' tabs may pass them directly.
// A button with a `menu` is a split button: its arrow opens a drop-down of variants, and it shows
// the variant used last (unless it is `fixed`: then its main button always does what it says).
import { useCallback, useRef, useState, useSyncExternalStore, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { actionById, keyLabel, runAction } from '../model/actions';
import { useStore } from '../model/store';
import { systemPrefersLight } from '../model/systemTheme';
import { Icon } from './Icon';
import type { Btn, Col, PanelSpec } from './ribbon';
import { rememberVariant, useShownVariant } from './splitMemory';
import { useToolTip } from './tips/ToolTip';
import { useKeptInside } from './useKeptInside';
import { useOutsideClick } from './useOutsideClick';

export type { Btn, Col };

/** How a shortcut reads on a button's tooltip. */
export function shownKey(chord: string | undefined): string | undefined {
  if (!chord) return undefined;
  const label = keyLabel(chord);
  return label === 'Escape' ? 'Esc' : label;
}

/**
 * The button for the registry action `id`. `then` runs after the action, for what only the
 * screen can do (moving the focus).
 */
export function actionBtn(id: string, img?: string, then?: () => void): Btn {
  const action = actionById(id);
  if (!action) throw new Error(`no action ${id}`);
  return {
    icon: action.icon,
    label: action.label,
    key: shownKey(action.keys?.[0]),
    ...(img ? { img } : {}),
    action: id,
    run: () => {
      const result = runAction(id, { via: 'click', prefersLight: systemPrefersLight() });
      if (result.ran) then?.();
    },
  };
}

const here = () => ({ prefersLight: systemPrefersLight() });

/** The button as it is now: a registry button's label, icon and states follow the store. */
function useLive(btn: Btn): Btn {
  const action = btn.action ? actionById(btn.action) : undefined;
  // what the system asks for decides the theme buttons under the "system" option
  const storeEnabled = useStore((s) => (action ? action.enabled(s, here()) : true));
  const storeActive = useStore((s) => (action?.active ? action.active(s, here()) : false));
  // an environment's actions may read the environment's own store (the form's, the assembly's)
  const follow = useCallback((onChange: () => void) => action?.follow?.(onChange) ?? (() => {}), [action]);
  const followedActive = useSyncExternalStore(follow, () =>
    action?.follow && action.active ? action.active(useStore.getState(), here()) : false,
  );
  const followedEnabled = useSyncExternalStore(follow, () =>
    action?.follow ? action.enabled(useStore.getState(), here()) : true,
  );
  const active = action?.follow ? followedActive : storeActive;
  const enabled = action?.follow ? followedEnabled : storeEnabled;
  const shownLabel = useStore((s) => action?.show?.(s, here()).label);
  const shownIcon = useStore((s) => action?.show?.(s, here()).icon);
  if (!action) return btn;
  return {
    ...btn,
    label: shownLabel ?? btn.label,
    icon: shownIcon ?? btn.icon,
    active: btn.active || (active && !btn.stateless),
    disabled: btn.disabled || !enabled,
  };
}

function MenuEntry({ btn, onChosen }: { btn: Btn; onChosen: () => void }) {
  const live = useLive(btn);
  return (
    <button
      type="button"
      role="menuitem"
      className={`menu-item rb-variant${live.active ? ' active' : ''}`}
      disabled={live.disabled}
      onClick={() => {
        onChosen();
        live.run?.();
      }}
    >
      <Icon name={live.icon} size={16} />
      <span className="menu-text">{live.label}</span>
    </button>
  );
}

export function RibbonButton({ btn, large }: { btn: Btn; large: boolean }) {
  const live = useLive(useShownVariant(btn));
  const [dropAt, setDropAt] = useState<{ x: number; y: number } | null>(null);
  const wrap = useRef<HTMLSpanElement>(null);
  const drop = useRef<HTMLDivElement>(null);
  const tip = useToolTip({ icon: live.icon, label: live.label, key: live.key, id: live.img }, dropAt !== null);
  const dropOpen = dropAt !== null;
  useKeptInside(drop, [dropAt, live.menu?.length], { anchor: wrap });
  useOutsideClick(wrap, () => setDropAt(null), {
    keep: (target) => drop.current?.contains(target) ?? false,
    active: dropOpen,
  });

  const toggleDrop = () => {
    if (dropAt) return setDropAt(null);
    const rect = wrap.current!.getBoundingClientRect();
    setDropAt({ x: rect.left, y: rect.bottom + 2 });
  };

  const main = (
    <button
      type="button"
      className={`rb-btn ${large ? 'rb-large' : 'rb-small'}${live.compact && !large ? ' rb-icon' : ''}${live.active ? ' active' : ''}`}
      disabled={live.disabled}
      onPointerEnter={tip.enter}
      onPointerLeave={tip.leave}
      onPointerDown={tip.leave}
      onClick={() => {
        if (live.menu && !live.fixed) rememberVariant(live.menu, live);
        live.run?.();
      }}
    >
      <Icon name={live.icon} size={large ? 26 : 16} />
      <span className="rb-label">{live.label}</span>
    </button>
  );

  return (
    <span className={`rb-wrap${live.menu ? ' rb-split' : ''}`} ref={wrap}>
      {main}
      {live.menu && (
        <button
          type="button"
          className="rb-arrow"
          title={`${live.label} options`}
          aria-expanded={dropAt !== null}
          onClick={toggleDrop}
        >
          ▾
        </button>
      )}
      {tip.card}
      {live.menu &&
        dropAt &&
        createPortal(
          <div className="menu rb-drop" role="menu" ref={drop} style={{ left: dropAt.x, top: dropAt.y }}>
            {live.menu.map((b) => (
              <MenuEntry
                // variants may share an action and differ in what they pass it (the joint types)
                key={`${b.action ?? ''} ${b.label}`}
                btn={b}
                onChosen={() => {
                  setDropAt(null);
                  if (!live.fixed) rememberVariant(live.menu!, b);
                }}
              />
            ))}
          </div>,
          document.body,
        )}
    </span>
  );
}

export function Panel({ title, cols }: { title: string; cols: readonly Col[] }): ReactNode {
  return (
    <div className="rb-panel">
      <div className="rb-cols">
        {cols.map((col, i) =>
          Array.isArray(col) ? (
            <div key={i} className="rb-stack">
              {col.map((b) => (
                <RibbonButton key={b.action ?? b.label} btn={b} large={false} />
              ))}
            </div>
          ) : (
            <RibbonButton key={i} btn={col} large />
          ),
        )}
      </div>
      <div className="rb-title">{title}</div>
    </div>
  );
}

/** A ribbon tab's body drawn from its panels, which are made on every drawing (their buttons look their actions up). */
export function panelsBody(panels: () => readonly PanelSpec[]): () => ReactNode {
  return function PanelsBody() {
    return panels().map((p) => <Panel key={p.title} title={p.title} cols={p.cols} />);
  };
}
