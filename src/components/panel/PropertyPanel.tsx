// The right column of the workbench: the tool card, the analysis settings, and then the first of
// the form panel, the mesh tools, the render studio, the running command's dialog, the
// measurement, the drive panel, the appearance browser or, at rest, the part's properties.
import type { ReactNode } from 'react';
import { useStore } from '../../model/store';
import { ToolCardDock } from '../toolCard/ToolCard';
import { CommandDialog } from '../command/CommandDialog';
import { FormPanel } from '../../form/ui/FormPanel';
import { AnalysisPanel } from './AnalysisPanel';
import { AppearancePanel } from './AppearancePanel';
import { DrivePanel } from './DrivePanel';
import { MeasurePanel } from './MeasurePanel';
import { MeshPanel } from './MeshPanel';
import { Properties } from './Properties';
import { StudioPanel } from './StudioPanel';
import '../../styles/panel.css';

export type PanelRoute = 'form' | 'mesh' | 'render' | 'command' | 'measure' | 'drive' | 'appearance' | 'props';

export interface RouteInput {
  env: string;
  command: unknown;
  measure: unknown;
  panel: 'props' | 'appearance' | 'drive';
}

/** Which body the column shows: the first that applies. */
export function panelRoute({ env, command, measure, panel }: RouteInput): PanelRoute {
  if (env === 'form') return 'form';
  if (env === 'mesh' && !command) return 'mesh';
  if (env === 'render') return 'render';
  if (command) return 'command';
  if (measure) return 'measure';
  if (panel === 'drive') return 'drive';
  if (panel === 'appearance') return 'appearance';
  return 'props';
}

const BODY: Record<PanelRoute, () => ReactNode> = {
  form: () => <FormPanel />,
  mesh: () => <MeshPanel />,
  render: () => (
    <>
      <StudioPanel />
      <AppearancePanel embedded />
    </>
  ),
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
      {BODY[route]()}
    </>
  );
}
