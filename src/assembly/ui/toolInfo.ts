// What the Assemble tab's buttons do and how to use them, for their tooltip cards. The workbench
// adds these to the ribbon's tooltip table at start-up.

interface ToolText {
  what: string;
  how?: string;
}

export const ASM_TOOL_INFO: Readonly<Record<string, ToolText>> = {
  asmNewComponent: {
    what: 'A new, empty part made inside this assembly. It opens for editing in place - sketch and model it with the normal tools.',
    how: 'Return to Assembly when it is done.',
  },
  asmInsert: {
    what: 'Places a saved Plovex part (.plovex) in the assembly. It stays linked to its file: change the part, then Update here.',
    how: 'Insert the same part again for another copy of it.',
  },
  asmUpdate: { what: 'Reloads the linked parts that changed on disk since they were read.' },
  asmJoint: {
    what: 'Joins two components: component 1 moves onto component 2, then moves only as the joint allows (Rigid, Revolute, Slider, Cylindrical, Pin-Slot, Planar or Ball).',
    how: 'Click a snap point on the part that moves (face centre, circle centre, cylinder axis, edge, corner), then where it goes. Pick the motion · Flip / Offset / Angle · Animate to see it move.',
  },
  asmAsBuilt: {
    what: 'A joint between two components where they are now - nothing moves.',
    how: 'Click component 1, component 2, then the joint position (not needed for Rigid).',
  },
  asmDrive: { what: "Sets a joint's position (angle / distance) or animates it." },
  asmMove: {
    what: 'Moves components freely with the arrows or typed distances and angles. Jointed components move only as their joints allow; grounded ones stay.',
  },
  asmGround: { what: 'A grounded component never moves - the others are placed relative to it.' },
  asmBom: { what: 'Bill of materials: every part, how many, and its volume.' },
  asmInterference: { what: 'Finds components that overlap each other, and by how much (solid kernel).' },
  asmStep: {
    what: 'Writes a STEP file of the whole assembly: each part once, placed by its components. Other CAD programs open it as an assembly.',
  },
};
