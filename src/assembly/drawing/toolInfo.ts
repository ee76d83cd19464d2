// The tooltip texts of the assembly drawing's buttons, added to the workbench's tooltip table by
// the composition root.
export const ASM_DRAWING_TOOL_INFO = {
  asmPartsList: {
    what: "The assembly's parts list on the sheet: item number, quantity, part name, material and mass.",
    how: "Click where the table's top left corner goes; drag it to move it.",
  },
  asmBalloon: {
    what: "Item balloons: the part's number from the parts list, with a leader to the part.",
    how: "Click a part's edge in a view (Esc when done). Drag a balloon to move it.",
  },
  asmAutoBalloon: {
    what: 'One balloon for every part shown in the selected view (or the base view), placed around it.',
  },
  asmDrawing: {
    what: 'A drawing of the assembly: views of all placed parts, a parts list and balloons. It follows the assembly when parts move or change.',
  },
} as const satisfies Record<string, { what: string; how?: string }>;
