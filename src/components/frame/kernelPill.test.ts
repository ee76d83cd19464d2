// The kernel status pill, row by row: the first condition that holds names the dot and the text.
import { describe, expect, it } from 'vitest';
import { kernelPill } from './kernelPill';
import { toolLabel } from '../../sketch/editor/toolLabel';

describe('the kernel pill', () => {
  it.each([
    ['no service, even while rebuilding in a sketch', false, true, 'sketch', 'warn', 'Preview mode · kernel offline'],
    ['a rebuild running, in a sketch too', true, true, 'sketch', 'busy', 'Rebuilding…'],
    ['a sketch open', true, false, 'sketch', 'info', 'Sketching'],
    ['at rest', true, false, 'model', 'ok', 'Kernel ready · OpenCASCADE'],
  ] as const)('%s', (_name, hasKernel, rebuilding, mode, dot, text) => {
    expect(kernelPill(hasKernel, { rebuilding, mode })).toEqual({ dot, text });
  });
});

describe('toolLabel', () => {
  it.each([
    ['rectCenter', 'Center Rectangle'],
    ['arc', 'Three Point Arc'],
    ['sketchChamfer', 'Chamfer'],
    ['centerline', 'Centerline'],
    ['skMirror', 'SkMirror'],
    ['measure', 'Measure'],
    ['toString', 'ToString'],
  ])('%s reads %s', (tool, label) => {
    expect(toolLabel(tool)).toBe(label);
  });
});
