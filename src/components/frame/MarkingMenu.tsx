// The marking menu: up to seven items around the point where it opened, one per compass slot,
// and a button due south that drops down the rest as a list. Choosing an item closes the menu,
// then runs it; a press outside the menu or Escape closes it. The 3D view opens it and decides
// what it holds.
import { useEffect, useRef, useState, type CSSProperties } from 'react';
import type { MenuItem, Radial, Slot } from '../../model/menu';
import { Icon } from '../../widgets/Icon';
import { useOutsideClick, useOverlayKeys } from '../../widgets/useOutsideClick';

export type { MenuItem, Radial, Slot } from '../../model/menu';

/** Where each slot's item sits, from the menu's centre in CSS pixels (x right, y down). */
export const SLOT_OFFSETS: Readonly<Record<Slot, readonly [number, number]>> = {
  n: [0, -88],
  ne: [118, -50],
  e: [128, 0],
  se: [118, 50],
  sw: [-118, 50],
  w: [-128, 0],
  nw: [-118, -50],
};

const SLOTS: readonly Slot[] = ['n', 'ne', 'e', 'se', 'sw', 'w', 'nw'];

/** The overflow button's place, and the list's place beside it. */
const LIST_BUTTON = [0, 70] as const;
const LIST_OFFSET = [-90, 20] as const;

/** Items left of the centre hang to the left of their point, those right of it to the right. */
function placed([x, y]: readonly [number, number]): CSSProperties {
  const shift = x < -10 ? '-100%' : x > 10 ? '0' : '-50%';
  return { left: x, top: y, transform: `translate(${shift}, -50%)` };
}

export function MarkingMenu({
  x,
  y,
  radial,
  list,
  listTitle,
  onClose,
}: {
  x: number;
  y: number;
  radial: Radial;
  list: readonly MenuItem[];
  listTitle: string;
  onClose: () => void;
}) {
  const [listOpen, setListOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const close = useRef(onClose);
  useEffect(() => {
    close.current = onClose;
  }, [onClose]);

  // the press that opened the menu is still under way: listen from the next turn on
  useOutsideClick(root, () => close.current(), { fromNextTurn: true });
  useOverlayKeys((e) => {
    if (e.key !== 'Escape') return false;
    close.current();
    return true;
  });

  const choose = (item: MenuItem) => {
    if (item.disabled) return;
    close.current();
    item.run();
  };

  return (
    <div className="mm-anchor" ref={root} style={{ left: x, top: y }} onContextMenu={(e) => e.preventDefault()}>
      <div className="mm-center" />
      {SLOTS.map((slot) => {
        const item = radial[slot];
        if (!item) return null;
        return (
          <button
            key={slot}
            type="button"
            className={`mm-item${item.disabled ? ' disabled' : ''}`}
            data-slot={slot}
            aria-disabled={item.disabled || undefined}
            style={placed(SLOT_OFFSETS[slot])}
            onClick={() => choose(item)}
          >
            {item.icon && <Icon name={item.icon} size={15} />}
            {item.label}
          </button>
        );
      })}
      {list.length > 0 && (
        <>
          <button
            type="button"
            className="mm-item mm-more"
            style={placed(LIST_BUTTON)}
            aria-expanded={listOpen}
            onClick={() => setListOpen((o) => !o)}
          >
            {listTitle}
            <Icon name="chevron" size={13} />
          </button>
          {listOpen && (
            <div
              className="mm-list"
              role="menu"
              style={{ left: LIST_BUTTON[0] + LIST_OFFSET[0], top: LIST_BUTTON[1] + LIST_OFFSET[1] }}
            >
              {list.map((item, i) =>
                item.label === '-' ? (
                  <div key={`sep${i}`} className="mm-sep" />
                ) : (
                  <button
                    key={`${item.label}${i}`}
                    type="button"
                    role="menuitem"
                    className="mm-row"
                    disabled={item.disabled}
                    onClick={() => choose(item)}
                  >
                    {item.check ? (
                      <span className="mm-check">✓</span>
                    ) : item.icon ? (
                      <Icon name={item.icon} size={13} />
                    ) : (
                      <span className="mm-check" />
                    )}
                    {item.label}
                  </button>
                ),
              )}
            </div>
          )}
        </>
      )}
    </div>
  );
}
