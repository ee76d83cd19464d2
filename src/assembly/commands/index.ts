// The assembly commands: joint, as-built joint, joint editing, move, drive and the joint animation,
// with OK and Cancel of whichever runs.
export {
  startJoint,
  editJoint,
  pickJointOrigin,
  pickAsBuiltOcc,
  updateJointDraft,
  jointTool,
  asJointTool,
  type JointTool,
  placedStep,
  repickJoint,
} from './joint';
export { okTool } from './ok';
export { cancelTool } from './end';
export { startMove, moveBy } from './move';
export { startDrive, setJointValues, driveJoint, movableJoints, showDriveJoint } from './drive';
export { animateJoint } from './animate';
export { stopAnimation } from './frame';
export { defaultJointName } from './names';
export { ASM_TEXT, jointCreated, jointChanged, jointProblem } from './messages';
