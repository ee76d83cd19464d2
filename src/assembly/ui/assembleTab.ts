// The Assemble tab's panels as data: each button stands for a registry action, with its tooltip
// key, its label where it counts or follows the selection, and when it is lit, read from the
// assembly's state; when it may run is the action's own `enabled`.
import { actionById, keyLabel, runAction, type ActionContext } from '../../model/actions';
import type { AsmState } from '../store';
import { JOINT_LABEL, JOINT_TYPES } from '../types';
import { allGrounded } from './actions';
import type { Btn, Col } from '../../widgets/ribbon';

/**
 * The button of the registry action `asm.{name}`: its label, icon and shortcut are the action's
 * unless the tab gives its own (a label that counts or follows the selection); a click runs it.
 */
export function asmBtn(name: string, fields: Partial<Btn> = {}, ctx: ActionContext = {}): Btn {
  const id = `asm.${name}`;
  const action = actionById(id);
  if (!action) throw new Error(`no action ${id}`);
  return {
    icon: action.icon,
    label: action.label,
    ...(action.keys ? { key: keyLabel(action.keys[0]) } : {}),
    action: id,
    run: () => void runAction(id, { via: 'click', ...ctx }),
    ...fields,
  };
}

export interface TabPanel {
  title: string;
  cols: Col[];
}

type Readout = Pick<AsmState, 'doc' | 'sel' | 'tool' | 'outdated'>;

export function assemblePanels(s: Readout): TabPanel[] {
  const tool = s.tool;
  const joining = tool?.kind === 'joint';
  const outdated = s.outdated.length;
  const jointBtn: Btn = asmBtn('joint', {
    img: 'asmJoint',
    active: joining && !tool?.asBuilt,
    // a joint starts rigid from the main button whatever type was picked from the menu before
    fixed: true,
    menu: JOINT_TYPES.map((type) =>
      asmBtn('joint', { label: `${JOINT_LABEL[type]} Joint`, img: 'asmJoint' }, { variant: type }),
    ),
  });
  return [
    {
      title: 'Component',
      cols: [
        asmBtn('newComponent', { img: 'asmNewComponent' }),
        asmBtn('insertPart', { img: 'asmInsert' }),
        [
          asmBtn('update', {
            label: outdated ? `Update (${outdated})` : 'Update',
            img: 'asmUpdate',
          }),
          asmBtn('insertAnother'),
          asmBtn('delete'),
        ],
      ],
    },
    {
      title: 'Joint',
      cols: [
        jointBtn,
        [
          asmBtn('asBuilt', { img: 'asmAsBuilt', active: joining && tool?.asBuilt === true }),
          asmBtn('drive', { img: 'asmDrive', active: tool?.kind === 'drive' }),
          asmBtn('animate'),
        ],
      ],
    },
    {
      title: 'Position',
      cols: [
        asmBtn('move', { img: 'asmMove', active: tool?.kind === 'move' }),
        [
          asmBtn('ground', {
            label: allGrounded(s) ? 'Unground' : 'Ground',
            img: 'asmGround',
          }),
          asmBtn('showAll'),
        ],
      ],
    },
    {
      title: 'Inspect',
      cols: [
        asmBtn('bom', { img: 'asmBom', active: tool?.kind === 'bom' }),
        asmBtn('interference', { img: 'asmInterference', active: tool?.kind === 'interference' }),
      ],
    },
    {
      title: 'Output',
      cols: [asmBtn('drawing', { img: 'asmDrawing' }), asmBtn('exportStep', { img: 'asmStep' }), asmBtn('render')],
    },
  ];
}
