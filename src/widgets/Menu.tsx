// A context menu fixed at a client point, above everything else: a press outside it or Escape
// closes it (Escape goes no further, so it does not also clear a selection). One over the 3D view
// is drawn on the page's body and keeps the presses made inside it from the view under it. Its
// entries are the owner's: plain lines that run and close (`MenuLines`), or rows of its own.
import { useRef, type ReactNode, type SyntheticEvent } from 'react';
import { createPortal } from 'react-dom';
import { useKeptInside } from './useKeptInside';
import { useOutsideClick, useOverlayKeys } from './useOutsideClick';

/** A plain entry: its label and what it runs; a danger entry is drawn in the warning colour. */
export interface MenuLineItem {
  label: string;
  run: () => void;
  danger?: boolean;
}

export type MenuLine = MenuLineItem | 'separator';

const keepInside = (e: SyntheticEvent) => e.stopPropagation();

export function MenuAt({
  x,
  y,
  onClose,
  className,
  overView = false,
  children,
}: {
  x: number;
  y: number;
  onClose: () => void;
  /** a class beside "ctx-menu" */
  className?: string;
  /** drawn on the body, its presses kept from the view under it */
  overView?: boolean;
  children: ReactNode;
}) {
  const ref = useRef<HTMLDivElement>(null);
  useOutsideClick(ref, onClose);
  useKeptInside(ref, [x, y, children], { anchor: { x, y } });
  useOverlayKeys((e) => {
    if (e.key !== 'Escape') return false;
    onClose();
    return true;
  });
  const menu = (
    <div
      ref={ref}
      className={className ? `ctx-menu ${className}` : 'ctx-menu'}
      role="menu"
      style={{ left: x, top: y }}
      onPointerDown={overView ? keepInside : undefined}
      onClick={overView ? keepInside : undefined}
      onContextMenu={(e) => e.preventDefault()}
    >
      {children}
    </div>
  );
  return overView ? createPortal(menu, document.body) : menu;
}

/** The separator line between groups of entries. */
export const MenuSeparator = () => <div className="ctx-sep" role="separator" />;

/** Plain entries: choosing one closes the menu, then runs it. */
export function MenuLines({ entries, onClose }: { entries: readonly MenuLine[]; onClose: () => void }) {
  return (
    <>
      {entries.map((entry, i) =>
        entry === 'separator' ? (
          <MenuSeparator key={i} />
        ) : (
          <button
            key={i}
            type="button"
            role="menuitem"
            className={`ctx-item${entry.danger ? ' danger' : ''}`}
            onClick={() => {
              onClose();
              entry.run();
            }}
          >
            {entry.label}
          </button>
        ),
      )}
    </>
  );
}
