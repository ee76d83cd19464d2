// The Form tab of the form environment, made when it is drawn: the primitives to place and the
// face tool, the Edit Form tools, the symmetry switches, the display modes and Finish Form, each a
// button of a form action of the registry.
import { actionBtn } from '../widgets/Panel';
import type { PanelSpec } from '../widgets/ribbon';

const act = (id: string) => actionBtn(id);

export const formPanels = (): PanelSpec[] => [
  {
    title: 'Create',
    cols: [
      act('form.box'),
      [act('form.plane'), act('form.cylinder'), act('form.sphere')],
      [act('form.torus'), act('form.quadball'), act('form.face')],
    ],
  },
  {
    title: 'Modify',
    cols: [
      act('form.edit'),
      [act('form.insertEdge'), act('form.subdivide'), act('form.bridge')],
      [act('form.fillHole'), act('form.weld'), { ...act('form.delete'), key: 'Del' }],
      [act('form.crease'), act('form.uncrease'), act('form.flatten')],
    ],
  },
  {
    title: 'Symmetry',
    cols: [[act('form.mirrorX'), act('form.mirrorY'), act('form.mirrorZ')], act('form.clearSymmetry')],
  },
  {
    title: 'Utilities',
    cols: [
      [
        { ...act('form.boxDisplay'), key: 'Alt+1' },
        { ...act('form.smoothDisplay'), key: 'Alt+3' },
      ],
    ],
  },
  { title: 'Finish', cols: [act('form.finish')] },
];
