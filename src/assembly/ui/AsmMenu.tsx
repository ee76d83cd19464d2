// A context menu of the assembly fixed at a client point, above everything else: choosing an entry
// runs it and closes the menu; a press outside it or Escape closes it too, and a press inside it
// goes no further (not to the view under it).
import { useEffect, useRef } from 'react';
import { createPortal } from 'react-dom';
import { openOverlay } from '../../model/input';
import type { MenuLine } from './menus';
import { useKeptInside } from '../../widgets/useKeptInside';

export function AsmMenu({
  x,
  y,
  entries,
  onClose,
}: {
  x: number;
  y: number;
  entries: readonly MenuLine[];
  onClose: () => void;
}) {
  const ref = useRef<HTMLDivElement>(null);
  const close = useRef(onClose);
  useEffect(() => {
    close.current = onClose;
  });
  useEffect(() => {
    const press = (e: PointerEvent) => {
      if (!ref.current?.contains(e.target as Node)) close.current();
    };
    window.addEventListener('pointerdown', press, true);
    const removeKeys = openOverlay({
      key: (e) => {
        if (e.key !== 'Escape') return false;
        close.current();
        return true;
      },
    });
    return () => {
      window.removeEventListener('pointerdown', press, true);
      removeKeys();
    };
  }, []);
  useKeptInside(ref, [x, y, entries.length], { anchor: { x, y } });
  return createPortal(
    <div
      ref={ref}
      className="ctx-menu asm-menu"
      role="menu"
      style={{ left: x, top: y }}
      onPointerDown={(e) => e.stopPropagation()}
      onClick={(e) => e.stopPropagation()}
      onContextMenu={(e) => e.preventDefault()}
    >
      {entries.map((entry, i) =>
        entry === 'separator' ? (
          <div key={i} className="ctx-sep" role="separator" />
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
    </div>,
    document.body,
  );
}
