// The sketcher's texts about typed values and dimensions, in one place.
export const MSG = {
  positive: 'Enter a positive value',
  angle: 'Enter an angle',
  badValue: 'Not a valid value or expression (use d0, d1 ... to reference dimensions)',
  preciseXY: 'Type a number (or an expression) for X and Y',
  overConstrained: 'Dimension would over-constrain the sketch - placed as driven (reference)',
  cannotSolve: 'Could not solve with that value',
  drivingOver: 'Making it driving over-constrains the sketch',
} as const;
