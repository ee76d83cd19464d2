// Form cages: their records, the primitives and the questions the editor asks of a cage. Every
// function takes a cage and answers a new value; nothing changes a cage in place.
export * from './types';
export * from './primitives';
export * from './queries';
export * from './ops';
export * from './walks';
export * from './symmetry';
export * from './edit';
