// What the assembly commands say: one table of texts, so the commands, the dialogs and the tests
// read the same words.
export const ASM_TEXT = {
  needTwo: 'A joint needs two components: insert or create another one first',
  otherOrigin: 'Pick the joint origin on the other component',
  otherComponent: 'Click the other component',
  pickBoth: 'Pick a joint origin on both components first',
  pickAsBuilt: 'Pick the components and the joint position first',
  groundedFirst: 'Component 1 is grounded, so component 2 moved to it',
  selectToMove: 'Select a component to move first',
  interferenceNeedsTwo: 'Interference needs two components',
  noMovable: 'No joint can move: make a Revolute, Slider ... joint first',
  moveHint: '  ·  drag the part or use Drive Joints to move it',
} as const;

export const jointCreated = (name: string): string => `${name} created`;
export const jointChanged = (name: string): string => `${name} changed`;
export const jointProblem = (name: string, problem: string): string => `${name}: ${problem}`;
