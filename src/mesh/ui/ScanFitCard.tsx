// The card docked at the top of the right column while a fit of a plane or a cylinder to a scan
// waits for its click in the mesh environment: what it fits, what to click, and Cancel, which ends
// the fit.
import { CardView } from '../../components/toolCard/ToolCard';
import { runAction } from '../../model/actions';
import type { StoreState } from '../../model/store';
import type { CardModel } from '../../viewport/toolCard';
import { useMesh, type MeshFit } from '../store';

type ScanFit = NonNullable<MeshFit>;

/** The scan fits' cards: title, icon and what to click. */
const FIT_CARD: Record<ScanFit, { title: string; icon: string; step: string }> = {
  plane: { title: 'Fit Plane to Scan', icon: 'workPlane', step: 'Click a flat area of the scan' },
  cylinder: { title: 'Fit Cylinder to Scan', icon: 'axis', step: 'Click a round area of the scan (shaft or hole)' },
};

/** The card of a fit that waits for its click. */
export function scanFitCard(fit: ScanFit): CardModel {
  const { title, icon, step } = FIT_CARD[fit];
  return {
    kind: 'fit',
    title,
    icon,
    rows: [{ label: step, done: false }],
    active: 0,
    tip: 'The area around the click that matches is used for the fit',
    ok: false,
    leave: 'Cancel',
  };
}

/**
 * Whether the fit's card takes the dock: a fit waits in the mesh environment, with no command
 * running, no sketch open and no sketch plane being chosen (their cards come first).
 */
export function showsFitCard(s: StoreState): boolean {
  return (
    s.env === 'mesh' && s.mode !== 'sketch' && !s.pickingSketchPlane && !s.command && useMesh.getState().fit !== null
  );
}

export function ScanFitCard() {
  const fit = useMesh((s) => s.fit);
  if (!fit) return null;
  return <CardView card={scanFitCard(fit)} onLeave={() => runAction('mesh.cancelFit', { via: 'click' })} />;
}
