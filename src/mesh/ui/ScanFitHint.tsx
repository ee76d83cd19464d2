// The hint line of the 3D view while a fit to a scan waits for its click: what area to click and
// that Escape cancels. It stands in every environment but the render studio, before the part's.
import { HintText } from '../../components/view/HintLine';
import type { StoreState } from '../../model/store';
import { useMesh, type MeshFit } from '../store';

/** The hint of a fit that waits for its click, or null for none. */
export function fitHint(fit: MeshFit): string | null {
  return fit ? `Click a ${fit === 'plane' ? 'flat' : 'round'} area of the scan  ·  Esc cancels` : null;
}

/** Whether the fit's hint takes the hint line: a fit waits, outside the render studio. */
export function showsFitHint(s: StoreState): boolean {
  return s.env !== 'render' && useMesh.getState().fit !== null;
}

export function ScanFitHint() {
  return <HintText text={useMesh((s) => fitHint(s.fit))} />;
}
