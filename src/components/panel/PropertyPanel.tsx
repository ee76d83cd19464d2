// The right column of the workbench: the tool card, the analysis settings, and then the first of
// the panel an environment puts there (the form's, the mesh tools, the render studio's), the running
// command's dialog, the measurement, the drive panel, the appearance browser or, at rest, the
// part's properties.
import type { ReactNode } from 'react';
import { useStore } from '../../model/store';
import { ToolCardDock } from '../toolCard/ToolCard';
import { CommandDialog } from '../command/CommandDialog';
import { FramePlaceView } from '../frame/slots';
import { AnalysisPanel } from './AnalysisPanel';
import { AppearancePanel } from './AppearancePanel';
import { DrivePanel } from './DrivePanel';
import { MeasurePanel } from './MeasurePanel';
import { Properties } from './Properties';
import '../../styles/panel.css';

export type PanelRoute = 'command' | 'measure' | 'drive' | 'appearance' | 'props';

export interface RouteInput {
  command: unknown;
  measure: unknown;
  panel: 'props' | 'appearance' | 'drive';
}

/** Which of the part's bodies the column shows, where no environment's panel does: the first that applies. */
export function panelRoute({ command, measure, panel }: RouteInput): PanelRoute {
  if (command) return 'command';
  if (measure) return 'measure';
  if (panel === 'drive') return 'drive';
  if (panel === 'appearance') return 'appearance';
  return 'props';
}

const BODY: Record<PanelRoute, () => ReactNode> = {
  command: () => <CommandDialog />,
  measure: () => <MeasurePanel />,
  drive: () => <DrivePanel />,
  appearance: () => <AppearancePanel />,
  props: () => <Properties />,
};

export function PropertyPanel() {
  const route = useStore((s) => panelRoute(s));
  return (
    <>
      <ToolCardDock />
      <AnalysisPanel />
      <FramePlaceView place="panel" own={() => BODY[route]()} />
    </>
  );
}
