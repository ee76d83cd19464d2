// What each of the assembly's registry actions runs, by the last part of its id: the buttons of
// the Assemble, Component and drawing tabs, the entries of the context menus and the assembly's
// shortcuts all reach the assembly through here. A menu entry's action acts on the occurrence,
// joint or component its context names; a button's acts on the selection.
import type { EnvironmentActions, EnvironmentActionTarget } from '../../model/environment';
import type { AssemblyActionName } from '../../model/actions/assembly';
import { useDrawing } from '../../drawing/store';
import { autoBalloon } from '../drawing/balloons';
import { setAsmDrawingMode, useAsmDrawing, type AsmDrawingMode } from '../drawing/mode';
import { checkInterference, exportAssemblyStep } from '../kernel';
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
} from '../store';
import { JOINT_TYPES, type JointType } from '../types';
import {
  animateDefault,
  groundSelection,
  openPartOf,
  selectedOccs,
  showAll,
  toDrawing,
  toggleBom,
  toRender,
} from './actions';

/** Parts List and Balloon switch their mode on, or off when it is on, with the select tool. */
function toggleDrawingMode(mode: Exclude<AsmDrawingMode, null>): void {
  const on = useAsmDrawing.getState().mode === mode;
  useDrawing.getState().setTool('select');
  setAsmDrawingMode(on ? null : mode);
}

const occOf = (id: string | undefined) => useAsm.getState().doc?.occurrences.find((o) => o.id === id);

const jointType = (variant: string | undefined): JointType => JOINT_TYPES.find((t) => t === variant) ?? 'rigid';

type Run = (ctx: EnvironmentActionTarget) => void;

const RUN: Record<AssemblyActionName, Run> = {
  newComponent: () => newComponent(),
  insertPart: () => void insertPart(),
  update: ({ target }) => void updateFromFile(target ? [target] : undefined),
  insertAnother: ({ target }) => {
    const id = target ?? selectedOccs(useAsm.getState())[0]?.id;
    if (id) copyOccurrence(id);
  },
  delete: () => deleteSelection(),
  joint: ({ variant }) => startJoint(jointType(variant)),
  asBuilt: () => startJoint('rigid', true),
  drive: ({ target }) => startDrive(target),
  animate: ({ target }) => (target ? animateJoint(target) : animateDefault()),
  move: ({ target }) => startMove(target ? [target] : undefined),
  ground: ({ target }) => {
    if (!target) return groundSelection();
    const occ = occOf(target);
    if (occ) setGrounded(occ.id, !occ.grounded);
  },
  showAll: () => showAll(),
  bom: () => toggleBom(),
  interference: () => void checkInterference(),
  drawing: () => toDrawing(),
  exportStep: () => void exportAssemblyStep(),
  render: () => toRender(),
  openPart: ({ target }) => target && openPartOf(target),
  editInPlace: ({ target }) => target && editInPlace(target),
  breakLink: ({ target }) => target && breakLink(target),
  rename: ({ target, text }) => {
    if (!target || text === undefined) return;
    if (occOf(target)) renameOcc(target, text);
    else renameJoint(target, text);
  },
  hide: ({ target }) => target && toggleHidden(target),
  editJoint: ({ target }) => target && editJoint(target),
  suppressJoint: ({ target }) => target && toggleSuppressJoint(target),
  exitEdit: () => exitEdit(),
  partsList: () => toggleDrawingMode('partsList'),
  balloon: () => toggleDrawingMode('balloon'),
  autoBalloon: () => autoBalloon(),
};

/** The assembly's side of its registry actions, for its registration. */
export const assemblyActions: EnvironmentActions = {
  run: (name, ctx = {}) => RUN[name as AssemblyActionName]?.(ctx),
};
