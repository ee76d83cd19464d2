// A context menu of the assembly, over the 3D view or the browser: the shared menu with the
// assembly's plain entries.
import { MenuAt, MenuLines, type MenuLine } from '../../widgets/Menu';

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
  return (
    <MenuAt x={x} y={y} onClose={onClose} className="asm-menu" overView>
      <MenuLines entries={entries} onClose={onClose} />
    </MenuAt>
  );
}
