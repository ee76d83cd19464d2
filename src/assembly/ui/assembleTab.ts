// The Assemble tab's panels as data: each button stands for a registry action, with its tooltip
// key and when it is active or disabled, read from the assembly's state.
import { actionById, keyLabel, runAction, type ActionContext } from '../../model/actions';
import type { AssemblyActionName } from '../../model/actions/assembly';
import type { AsmState } from '../store';
import { JOINT_LABEL, JOINT_TYPES } from '../types';
import { allGrounded, selectedOccs } from './actions';
import type { Btn, Col } from '../../widgets/ribbon';

/**
 * The button of the registry action `asm.{name}`: its label, icon and shortcut are the action's
 * unless the tab gives its own (a label that counts or follows the selection); a click runs it.
 */
export function asmBtn(name: AssemblyActionName, fields: Partial<Btn> = {}, ctx: ActionContext = {}): Btn {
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
  const occs = s.doc?.occurrences.length ?? 0;
  const picked = selectedOccs(s);
  const tool = s.tool;
  const joining = tool?.kind === 'joint';
  const fewer = occs < 2;
  const outdated = s.outdated.length;
  const jointBtn: Btn = asmBtn('joint', {
    img: 'asmJoint',
    active: joining && !tool?.asBuilt,
    disabled: fewer,
    // a joint starts rigid from the main button whatever type was picked from the menu before
    fixed: true,
    menu: JOINT_TYPES.map((type) =>
      asmBtn('joint', { label: `${JOINT_LABEL[type]} Joint`, img: 'asmJoint', disabled: fewer }, { variant: type }),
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
            disabled: outdated === 0,
          }),
          asmBtn('insertAnother', { disabled: picked.length !== 1 }),
          asmBtn('delete', { disabled: s.sel.length === 0 }),
        ],
      ],
    },
    {
      title: 'Joint',
      cols: [
        jointBtn,
        [
          asmBtn('asBuilt', { img: 'asmAsBuilt', active: joining && tool?.asBuilt === true, disabled: fewer }),
          asmBtn('drive', { img: 'asmDrive', active: tool?.kind === 'drive' }),
          asmBtn('animate'),
        ],
      ],
    },
    {
      title: 'Position',
      cols: [
        asmBtn('move', { img: 'asmMove', active: tool?.kind === 'move', disabled: picked.length === 0 }),
        [
          asmBtn('ground', {
            label: allGrounded(s) ? 'Unground' : 'Ground',
            img: 'asmGround',
            disabled: picked.length === 0,
          }),
          asmBtn('showAll'),
        ],
      ],
    },
    {
      title: 'Inspect',
      cols: [
        asmBtn('bom', { img: 'asmBom', active: tool?.kind === 'bom' }),
        asmBtn('interference', { img: 'asmInterference', active: tool?.kind === 'interference', disabled: fewer }),
      ],
    },
    {
      title: 'Output',
      cols: [asmBtn('drawing', { img: 'asmDrawing' }), asmBtn('exportStep', { img: 'asmStep' }), asmBtn('render')],
    },
  ];
}
