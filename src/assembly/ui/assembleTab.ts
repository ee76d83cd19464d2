// The Assemble tab's panels as data: each button's label, icon, tooltip key, what it does, and
// when it is active or disabled, read from the assembly's state.
import { checkInterference, exportAssemblyStep } from '../kernel';
import {
  copyOccurrence,
  deleteSelection,
  insertPart,
  newComponent,
  startDrive,
  startJoint,
  startMove,
  updateFromFile,
  type AsmState,
} from '../store';
import { JOINT_LABEL, JOINT_TYPES } from '../types';
import {
  allGrounded,
  animateDefault,
  groundSelection,
  selectedOccs,
  showAll,
  toDrawing,
  toggleBom,
  toRender,
} from './actions';
import type { Btn, Col } from '../../widgets/ribbon';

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
  const jointBtn: Btn = {
    icon: 'joint',
    label: 'Joint',
    key: 'J',
    img: 'asmJoint',
    run: () => startJoint('rigid'),
    active: joining && !tool?.asBuilt,
    disabled: fewer,
    // a joint starts rigid from the main button whatever type was picked from the menu before
    fixed: true,
    menu: JOINT_TYPES.map((type) => ({
      icon: 'joint',
      label: `${JOINT_LABEL[type]} Joint`,
      img: 'asmJoint',
      run: () => startJoint(type),
      disabled: fewer,
    })),
  };
  return [
    {
      title: 'Component',
      cols: [
        { icon: 'newComponent', label: 'New Component', img: 'asmNewComponent', run: newComponent },
        { icon: 'insertPart', label: 'Insert Part', img: 'asmInsert', run: () => void insertPart() },
        [
          {
            icon: 'refresh',
            label: outdated ? `Update (${outdated})` : 'Update',
            img: 'asmUpdate',
            run: () => void updateFromFile(),
            disabled: outdated === 0,
          },
          {
            icon: 'copy',
            label: 'Insert Another',
            run: () => copyOccurrence(picked[0].id),
            disabled: picked.length !== 1,
          },
          { icon: 'trash', label: 'Delete', run: deleteSelection, disabled: s.sel.length === 0 },
        ],
      ],
    },
    {
      title: 'Joint',
      cols: [
        jointBtn,
        [
          {
            icon: 'asBuilt',
            label: 'As-built Joint',
            img: 'asmAsBuilt',
            run: () => startJoint('rigid', true),
            active: joining && tool?.asBuilt === true,
            disabled: fewer,
          },
          {
            icon: 'drive',
            label: 'Drive Joints',
            img: 'asmDrive',
            run: () => startDrive(),
            active: tool?.kind === 'drive',
          },
          { icon: 'play', label: 'Animate', run: animateDefault },
        ],
      ],
    },
    {
      title: 'Position',
      cols: [
        {
          icon: 'move',
          label: 'Move',
          key: 'M',
          img: 'asmMove',
          run: () => startMove(),
          active: tool?.kind === 'move',
          disabled: picked.length === 0,
        },
        [
          {
            icon: 'ground',
            label: allGrounded(s) ? 'Unground' : 'Ground',
            img: 'asmGround',
            run: groundSelection,
            disabled: picked.length === 0,
          },
          { icon: 'eye', label: 'Show All', run: showAll },
        ],
      ],
    },
    {
      title: 'Inspect',
      cols: [
        { icon: 'bom', label: 'Bill of Materials', img: 'asmBom', run: toggleBom, active: tool?.kind === 'bom' },
        {
          icon: 'interference',
          label: 'Interference',
          img: 'asmInterference',
          run: () => void checkInterference(),
          active: tool?.kind === 'interference',
          disabled: fewer,
        },
      ],
    },
    {
      title: 'Output',
      cols: [
        { icon: 'drawing', label: 'Drawing', img: 'asmDrawing', run: toDrawing },
        { icon: 'export', label: 'Export STEP', img: 'asmStep', run: () => void exportAssemblyStep() },
        { icon: 'studio', label: 'Render', run: toRender },
      ],
    },
  ];
}
