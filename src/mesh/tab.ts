// The mesh environment's Mesh tab, made when it is drawn: importing and exporting, the operations
// on the selected mesh, what a mesh makes, and Finish Mesh.
import { actionBtn } from '../widgets/Panel';
import type { PanelSpec } from '../widgets/ribbon';

const act = (id: string) => actionBtn(id);

export const meshPanels = (): PanelSpec[] => [
  { title: 'Import', cols: [act('mesh.import'), [act('mesh.exportStl')]] },
  {
    title: 'Edit',
    cols: [
      [act('mesh.repair'), act('mesh.reduce'), act('mesh.smooth')],
      [act('mesh.fillHoles'), act('mesh.flip'), act('mesh.delete')],
      [act('mesh.center'), act('mesh.scale'), act('mesh.planeCut'), act('mesh.mirrorCopy')],
    ],
  },
  {
    title: 'Create',
    cols: [act('mesh.sectionToSketch'), [act('mesh.fitPlane'), act('mesh.fitCylinder')], act('mesh.toSolid')],
  },
  { title: 'Exit', cols: [act('mesh.finish')] },
];
