// The assembly's 3D view: the pointer and key handlers the view and the frame offer their events
// to first, the painter of the assembly's overlay, the view half of joint-origin snapping and the
// small store of the view's tip and context menu.
export { useAsmUi, setAsmTip, setAsmMenu, type AsmTip, type AsmMenu, type AsmUiState } from './ui';
export { asmPointer, CLICK_PX, type PointerLike } from './pointer';
export { asmKey } from './keys';
export { drawAsmOverlay } from './overlay';
export { snapAt, forgetSnap, type Snap } from './snapAt';
