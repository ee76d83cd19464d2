// The drawing environment's Place Views tab: its own panels, then those the drawing's sources add
// (the assembly's, on an assembly drawing).
import { actionBtn, Panel } from '../widgets/Panel';
import type { PanelSpec } from '../widgets/ribbon';
import { useSourcePanels } from './source';

const act = (id: string) => actionBtn(id);

export const drawingPanels = (): PanelSpec[] => [
  {
    title: 'Create',
    cols: [act('drawing.base'), act('drawing.projected'), [act('drawing.section'), act('drawing.flatView')]],
  },
  { title: 'Annotate', cols: [act('drawing.dimension'), [act('drawing.note'), act('drawing.select')]] },
  { title: 'Sheet', cols: [act('drawing.newSheet'), [act('drawing.deleteSelected'), act('drawing.refresh')]] },
  {
    title: 'Output',
    cols: [act('drawing.print'), [act('drawing.exportPdf'), act('drawing.exportDxf'), act('drawing.exportSvg')]],
  },
  { title: 'Exit', cols: [act('drawing.finish')] },
];

export function DrawingTab() {
  const extra = useSourcePanels();
  return [...drawingPanels(), ...extra].map((p) => <Panel key={p.title} title={p.title} cols={p.cols} />);
}
