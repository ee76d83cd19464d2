// The icon of each joint type, for the browser, the panels and the joint dialog's motion buttons.
import type { JointType } from '../types';

export const JOINT_ICON: Readonly<Record<JointType, string>> = {
  rigid: 'jRigid',
  revolute: 'jRevolute',
  slider: 'jSlider',
  cylindrical: 'jCylindrical',
  pinSlot: 'jPinSlot',
  planar: 'jPlanar',
  ball: 'jBall',
};
