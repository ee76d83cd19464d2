// Assembly drawings: the drawing's source that projects every placed part, draw the parts list and
// the item balloons, follow the assembly live and carry the assembly in the side panel and the
// drawing's ribbon tab.
export { asmDrawingSource, installAsmDrawing, PARTS_LIST_ID } from './hooks';
export { autoBalloon } from './balloons';
export { useAsmDrawing, type AsmDrawingMode } from './mode';
export { useAsmDrawingTab } from './AsmDrawingTab';
export { ASM_DRAWING_TOOL_INFO } from './toolInfo';
