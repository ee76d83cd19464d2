// The assembly's user actions: the buttons of the Assemble and Component tabs and of the
// assembly's panel of the drawing tab, the entries of its context menus and its shortcuts. They
// read the assembly's own store (an assembly is open, what is selected, how many occurrences it
// has) and call its named actions. A menu entry's action acts on the occurrence, joint or component
// its context names as `target`; a button's acts on the selection; a joint type picked from the
// Joint button's variants comes as `variant`.
import type { IconName } from '../model/actions';
import { noChange, type ActionContext, type UserAction } from '../model/actions/types';
import { useDrawing } from '../drawing/store';
import { autoBalloon } from './drawing/balloons';
import { setAsmDrawingMode, useAsmDrawing, type AsmDrawingMode } from './drawing/mode';
import { ASM_TEXT } from './commands/messages';
import { checkInterference, exportAssemblyStep } from './kernel';
import {
  animateJoint,
  breakLink,
  copyOccurrence,
  deleteSelection,
  editInPlace,
  editJoint,
  exitEdit,
  insertPart,
  newComponent,
  renameJoint,
  renameOcc,
  setGrounded,
  startDrive,
  startJoint,
  startMove,
  toggleHidden,
  toggleSuppressJoint,
  updateFromFile,
  useAsm,
  type AsmState,
} from './store';
import { JOINT_TYPES, type JointType } from './types';
import {
  animateDefault,
  groundSelection,
  openPartOf,
  selectedOccs,
  showAll,
  toDrawing,
  toggleBom,
  toRender,
} from './ui/actions';

/** Parts List and Balloon switch their mode on, or off when it is on, with the select tool. */
function toggleDrawingMode(mode: Exclude<AsmDrawingMode, null>): void {
  const on = useAsmDrawing.getState().mode === mode;
  useDrawing.getState().setTool('select');
  setAsmDrawingMode(on ? null : mode);
}

const occOf = (id: string | undefined) => useAsm.getState().doc?.occurrences.find((o) => o.id === id);

const jointType = (variant: string | undefined): JointType => JOINT_TYPES.find((t) => t === variant) ?? 'rigid';

type Open = AsmState & { doc: NonNullable<AsmState['doc']> };

/**
 * What an action needs beyond an open assembly, read from the assembly's store, and what a
 * shortcut or menu pick is told when it does not hold (where its command always said so).
 */
interface Needs {
  holds(s: Open, ctx: ActionContext): boolean;
  why?: string;
}

const needs = (holds: Needs['holds'], why?: string): Needs => ({ holds, ...(why ? { why } : {}) });

const twoOccurrences = needs((s) => s.doc.occurrences.length >= 2, ASM_TEXT.needTwo);
/** the occurrence the entry names, or a selection of occurrences */
const picked: Needs['holds'] = (s, { target }) => target !== undefined || selectedOccs(s).length > 0;

const follow = (onChange: () => void) => useAsm.subscribe(onChange);

function asm(
  id: string,
  label: string,
  icon: IconName,
  run: (ctx: ActionContext) => unknown,
  need: Needs = needs(() => true),
): UserAction {
  const why = need.why;
  return {
    id: `asm.${id}`,
    label,
    icon,
    enabled: (_s, ctx) => {
      const a = useAsm.getState();
      return a.doc !== null && need.holds(a as Open, ctx);
    },
    // with no assembly open there is nothing to explain
    ...(why ? { whyOff: () => (useAsm.getState().doc ? why : undefined) } : {}),
    follow,
    perform: (_s, ctx) => {
      void run(ctx);
      return noChange;
    },
  };
}

/** An action with its shortcuts, live while an assembly is shown at its top level. */
const keyed = (action: UserAction, keys: readonly string[]): UserAction => ({ ...action, keys, scope: 'assembly' });

export const ASSEMBLY_ACTIONS: readonly UserAction[] = [
  asm('newComponent', 'New Component', 'newComponent', () => newComponent()),
  asm('insertPart', 'Insert Part', 'insertPart', () => insertPart()),
  asm(
    'update',
    'Update',
    'refresh',
    ({ target }) => updateFromFile(target ? [target] : undefined),
    needs((s, { target }) => target !== undefined || s.outdated.length > 0),
  ),
  asm(
    'insertAnother',
    'Insert Another',
    'copy',
    ({ target }) => {
      const id = target ?? selectedOccs(useAsm.getState())[0]?.id;
      if (id) copyOccurrence(id);
    },
    needs((s, { target }) => target !== undefined || selectedOccs(s).length === 1),
  ),
  keyed(
    asm(
      'delete',
      'Delete',
      'trash',
      () => deleteSelection(),
      needs((s) => s.sel.length > 0),
    ),
    ['Delete', 'Backspace'],
  ),
  keyed(
    asm('joint', 'Joint', 'joint', ({ variant }) => startJoint(jointType(variant)), twoOccurrences),
    ['J'],
  ),
  asm('asBuilt', 'As-built Joint', 'asBuilt', () => startJoint('rigid', true), twoOccurrences),
  asm('drive', 'Drive Joints', 'drive', ({ target }) => startDrive(target)),
  asm('animate', 'Animate', 'play', ({ target }) => (target ? animateJoint(target) : animateDefault())),
  keyed(
    asm(
      'move',
      'Move',
      'move',
      ({ target }) => startMove(target ? [target] : undefined),
      needs(picked, ASM_TEXT.selectToMove),
    ),
    ['M'],
  ),
  asm(
    'ground',
    'Ground',
    'ground',
    ({ target }) => {
      if (!target) return groundSelection();
      const occ = occOf(target);
      if (occ) setGrounded(occ.id, !occ.grounded);
    },
    needs(picked),
  ),
  asm('showAll', 'Show All', 'eye', () => showAll()),
  asm('bom', 'Bill of Materials', 'bom', () => toggleBom()),
  asm(
    'interference',
    'Interference',
    'interference',
    () => checkInterference(),
    needs((s) => s.doc.occurrences.length >= 2, ASM_TEXT.interferenceNeedsTwo),
  ),
  asm('drawing', 'Drawing', 'drawing', () => toDrawing()),
  asm('exportStep', 'Export STEP', 'export', () => exportAssemblyStep()),
  asm('render', 'Render', 'studio', () => toRender()),
  asm('openPart', 'Open Part', 'open', ({ target }) => target && openPartOf(target)),
  asm('editInPlace', 'Edit in Place', 'component', ({ target }) => target && editInPlace(target)),
  asm('breakLink', 'Break Link', 'link', ({ target }) => target && breakLink(target)),
  asm('rename', 'Rename', 'text', ({ target, text }) => {
    if (!target || text === undefined) return;
    if (occOf(target)) renameOcc(target, text);
    else renameJoint(target, text);
  }),
  asm('hide', 'Hide', 'eyeOff', ({ target }) => target && toggleHidden(target)),
  asm('editJoint', 'Edit Joint', 'joint', ({ target }) => target && editJoint(target)),
  asm('suppressJoint', 'Suppress', 'joint', ({ target }) => target && toggleSuppressJoint(target)),
  asm(
    'exitEdit',
    'Return to Assembly',
    'exit',
    () => exitEdit(),
    needs((s) => s.editing !== null),
  ),
  asm('partsList', 'Parts List', 'bom', () => toggleDrawingMode('partsList')),
  asm('balloon', 'Balloon', 'joint', () => toggleDrawingMode('balloon')),
  asm('autoBalloon', 'Auto Balloon', 'joint', () => autoBalloon()),
];
