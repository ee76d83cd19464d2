// The marking menu: up to seven items around the point where it opened, one per compass slot,
// and a button due south that drops down the rest as a list. Choosing an item closes the menu,
// then runs it; a press outside the menu or Escape closes it. The 3D view opens it and decides
// what it holds.
//
// It is drawn on the page's body, so that it may reach past the view over the panels: where its
// items would run over the window's edge, the whole menu slides in by as little as keeps them
// inside. An item that lands under the pointer that way is not armed at once (neither lit nor
// chosen by a click), so that a click made without moving cannot run it; it arms once the
// pointer moves.
import { useEffect, useLayoutEffect, useRef, useState, type CSSProperties } from 'react';
import { createPortal } from 'react-dom';
import type { MenuItem, Radial, Slot } from '../../model/menu';
import { Icon } from '../../widgets/Icon';
import { keepInside, type Box } from '../../widgets/keepInside';
import { useKeptInside } from '../../widgets/useKeptInside';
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

/** The free border the menu keeps along the window's edges, in pixels. */
const EDGE = 4;
/** How far the pointer moves from where the menu opened before an item under it arms, in pixels. */
export const ARM_DISTANCE = 4;

/** Items left of the centre hang to the left of their point, those right of it to the right. */
function placed([x, y]: readonly [number, number]): CSSProperties {
  const shift = x < -10 ? '-100%' : x > 10 ? '0' : '-50%';
  return { left: x, top: y, transform: `translate(${shift}, -50%)` };
}

/** The box round every box of the list; null when none has a size (nothing laid out). */
function around(boxes: readonly DOMRect[]): Box | null {
  const shown = boxes.filter((b) => b.width > 0 || b.height > 0);
  if (shown.length === 0) return null;
  const left = Math.min(...shown.map((b) => b.left));
  const top = Math.min(...shown.map((b) => b.top));
  const right = Math.max(...shown.map((b) => b.right));
  const bottom = Math.max(...shown.map((b) => b.bottom));
  return { left, top, width: right - left, height: bottom - top };
}

/** An item's name among the menu's own: its slot, or "more" for the list's button. */
const itemKey = (el: Element): string => (el as HTMLElement).dataset.slot ?? 'more';

/**
 * Slides the menu's element by the least that keeps its items inside the window; answers the
 * items (by `itemKey`) that then lie under the point where it opened (client pixels).
 */
function slideInside(root: HTMLElement, at: { x: number; y: number }): Set<string> {
  root.style.translate = '';
  const items = [...root.querySelectorAll(':scope > .mm-item')];
  const boxes = items.map((i) => i.getBoundingClientRect());
  const all = around(boxes);
  if (!all) return new Set();
  const to = keepInside(
    all,
    { width: window.innerWidth, height: window.innerHeight },
    { margin: EDGE, tooBig: 'centre' },
  );
  const dx = to.left - all.left;
  const dy = to.top - all.top;
  if (dx !== 0 || dy !== 0) root.style.translate = `${dx}px ${dy}px`;
  const under = (b: DOMRect) =>
    at.x >= b.left + dx && at.x <= b.right + dx && at.y >= b.top + dy && at.y <= b.bottom + dy;
  return new Set(items.filter((_, i) => under(boxes[i]!)).map(itemKey));
}

export function MarkingMenu({
  x,
  y,
  radial,
  list,
  listTitle,
  onClose,
}: {
  /** where it opened, in client pixels */
  x: number;
  y: number;
  radial: Radial;
  list: readonly MenuItem[];
  listTitle: string;
  onClose: () => void;
}) {
  const [listOpen, setListOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const more = useRef<HTMLButtonElement>(null);
  const listRef = useRef<HTMLDivElement>(null);
  /** the items that lay under the pointer when the menu opened, until the pointer moves */
  const [unarmed, setUnarmed] = useState<ReadonlySet<string>>(() => new Set());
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

  useLayoutEffect(() => {
    if (root.current) setUnarmed(slideInside(root.current, { x, y }));
  }, [x, y, radial, list.length]);
  useKeptInside(listRef, [listOpen], { anchor: more, margin: EDGE });
  const moved = (e: { clientX: number; clientY: number }) => {
    if (unarmed.size > 0 && Math.hypot(e.clientX - x, e.clientY - y) > ARM_DISTANCE) setUnarmed(new Set());
  };
  const armed = (key: string) => !unarmed.has(key);
  const unarmedClass = (key: string) => (armed(key) ? '' : ' unarmed');

  const choose = (item: MenuItem) => {
    if (item.disabled) return;
    close.current();
    item.run();
  };

  return createPortal(
    <div
      className="mm-anchor"
      ref={root}
      style={{ left: x, top: y }}
      onContextMenu={(e) => e.preventDefault()}
      onPointerMove={moved}
    >
      <div className="mm-center" />
      {SLOTS.map((slot) => {
        const item = radial[slot];
        if (!item) return null;
        return (
          <button
            key={slot}
            type="button"
            className={`mm-item${item.disabled ? ' disabled' : ''}${unarmedClass(slot)}`}
            data-slot={slot}
            aria-disabled={item.disabled || undefined}
            style={placed(SLOT_OFFSETS[slot])}
            onClick={() => armed(slot) && choose(item)}
          >
            {item.icon && <Icon name={item.icon} size={15} />}
            {item.label}
          </button>
        );
      })}
      {list.length > 0 && (
        <>
          <button
            ref={more}
            type="button"
            className={`mm-item mm-more${unarmedClass('more')}`}
            style={placed(LIST_BUTTON)}
            aria-expanded={listOpen}
            onClick={() => armed('more') && setListOpen((o) => !o)}
          >
            {listTitle}
            <Icon name="chevron" size={13} />
          </button>
          {listOpen && (
            <div
              ref={listRef}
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
    </div>,
    document.body,
  );
}
