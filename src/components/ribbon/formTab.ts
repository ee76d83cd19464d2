// The Form tab of the form environment: the primitives to place, the Edit Form tools, the display
// modes and Finish Form, each a button of a form action of the registry.
import { actionBtn } from './Panel';
import type { PanelSpec } from './types';

const act = (id: string) => actionBtn(id);

export const FORM: PanelSpec[] = [
  {
    title: 'Create',
    cols: [
      act('form.box'),
      [act('form.plane'), act('form.cylinder'), act('form.sphere')],
      [act('form.torus'), act('form.quadball')],
    ],
  },
  { title: 'Modify', cols: [act('form.edit'), [act('form.delete')]] },
  { title: 'Utilities', cols: [[act('form.boxDisplay'), act('form.smoothDisplay')]] },
  { title: 'Finish', cols: [act('form.finish')] },
];
