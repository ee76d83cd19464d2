// The assembly store's operations in one place, for the workbench's other modules: history, the
// solve and composition, files, components, edit in place, linked parts and tabs. Each lives in a
// module of its own beside this one; the commands (joint, move, drive, animation) in commands/.
export { useAsm, type AsmState, type AsmTool } from './state';
export { commitAsm, setLive, undoAsm, redoAsm } from './history';
export { refresh, compose, ensureResults, hashText, wrap180, featuresOf, bodyMap, lockJoint } from './refresh';
export { assemblyFile, saveAssembly, loadAssembly } from './files';
export {
  insertPart,
  copyOccurrence,
  deleteSelection,
  renameOcc,
  renameJoint,
  setComponentAppearance,
  setComponentMaterial,
  setGrounded,
  toggleHidden,
  toggleSuppressJoint,
  selectAsm,
  bom,
  fmtMass,
  type BomRow,
} from './components';
export { editInPlace, exitEdit, newComponent } from './edit';
export { checkSources, updateFromFile, breakLink } from './links';
export { snapAsm, restoreAsm, initAssembly, isAsm, asmTop, type AsmSnap } from './tabs';
export {
  startJoint,
  editJoint,
  pickJointOrigin,
  pickAsBuiltOcc,
  updateJointDraft,
  okTool,
  cancelTool,
  startMove,
  moveBy,
  startDrive,
  setJointValues,
  driveJoint,
  animateJoint,
  stopAnimation,
  jointTool,
  asJointTool,
  type JointTool,
  placedStep,
  repickJoint,
  showDriveJoint,
  movableJoints,
  defaultJointName,
  ASM_TEXT,
} from './commands';
