import { describe, expect, it } from 'vitest';
import { sketchStatus } from './SketchStatusCard';

describe('the sketch status', () => {
  it.each([
    [false, 0, ['Conflict', 'over-constrained']],
    [true, 0, ['Fully', 'constrained']],
    [true, 3, ['3 DOF', 'free to move']],
  ] as const)('solved %s with %d free gives %j', (ok, dof, want) => {
    expect(sketchStatus(ok, dof)).toEqual(want);
  });
});
