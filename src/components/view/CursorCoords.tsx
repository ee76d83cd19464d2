// The sketch cursor's coordinates in the corner of the 3D view: "X" and "Y" with two decimals in
// the document unit. It follows the view's overlays itself, so that a move of the cursor redraws
// only this corner.
import { useStore as useStoreOf } from 'zustand';
import { useStore } from '../../model/store';
import { selectUnits } from '../../model/store/selectors';
import { toUnit } from '../../model/units';
import { viewOverlays } from '../../viewport/overlays';

export function CursorCoords() {
  const at = useStoreOf(viewOverlays, (o) => o.coords);
  const units = useStore(selectUnits);
  const inSketch = useStore((s) => s.mode === 'sketch');
  if (!inSketch || !at) return null;
  return (
    <div className="vp-coords mono" aria-label="Cursor position">
      <span>X {toUnit(at.x, units).toFixed(2)}</span>
      <span>Y {toUnit(at.y, units).toFixed(2)}</span>
    </div>
  );
}
