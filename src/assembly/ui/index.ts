// The assembly's screens: the browser tree, the right-hand panel, the panels of the ribbon's
// Assemble tab and what it lays over the 3D view; and their tooltip texts, which the workbench
// installs at start-up.
export { AsmBrowser } from './AsmBrowser';
export { AsmPanel } from './AsmPanel';
export { asmBtn, assemblePanels } from './assembleTab';
export { AsmOverlay } from './AsmOverlay';
export { JOINT_ICON } from './icons';
export { ASM_TOOL_INFO } from './toolInfo';
