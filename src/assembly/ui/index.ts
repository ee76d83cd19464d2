// The assembly's screens: the browser tree, the right-hand panel, the ribbon's Assemble and
// Component tabs and what it lays over the 3D view; and what the workbench installs for them at
// start-up (the frame's pieces they draw with, their tooltip texts).
export { AsmBrowser } from './AsmBrowser';
export { AsmPanel } from './AsmPanel';
export { AssembleTab, ComponentTab } from './AssembleTab';
export { AsmOverlay } from './AsmOverlay';
export { JOINT_ICON } from './icons';
export { installAsmUiKit, type AsmUiKit, type KitBtn, type KitCol } from './kit';
export { ASM_TOOL_INFO } from './toolInfo';
