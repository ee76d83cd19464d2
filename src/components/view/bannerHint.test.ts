import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { Command } from '../../model/session';
import { bannerFor } from './banner';
import { hintFor } from '../../viewport/view/hint';
import { withEnvironments } from '../../model/testing/environments';
import { sketchEnvironment } from '../../sketch/editor/environment';

const rest = {
  mode: 'model' as const,
  editSketchId: null,
  features: [{ id: 'e1', name: 'Extrusion1', type: 'extrude' }] as never[],
  sketchTool: 'select' as const,
  sketchPrompt: null,
  pickingSketchPlane: false,
  command: null as Command | null,
  measure: null,
  env: 'model' as const,
};
const command = (draft: object, editId?: string) =>
  ({ kind: (draft as { type: string }).type, draft, pick: 'none', editId }) as unknown as Command;

describe('the mode banner', () => {
  // an open sketch's banner is the sketch environment's
  let unregister = (): void => {};
  beforeEach(() => {
    unregister = withEnvironments(sketchEnvironment);
  });
  afterEach(() => unregister());

  it.each([
    ['nothing at rest', {}, null, null],
    [
      'a sketch names itself and its tool',
      {
        mode: 'sketch',
        editSketchId: 's1',
        sketchTool: 'line',
        features: [{ id: 's1', name: 'Sketch2', type: 'sketch' }],
      },
      null,
      ['sk2', '2D SKETCH', 'Sketch2  ·  Line', 'Finish Sketch'],
    ],
    [
      'choosing a plane',
      { pickingSketchPlane: true },
      null,
      ['sk2', 'NEW 2D SKETCH', 'Click a plane or a flat face (drag it to offset the plane)', 'Cancel'],
    ],
    [
      'dragging a new plane has no button',
      { pickingSketchPlane: true },
      '12.5 mm',
      ['sk2', 'NEW 2D SKETCH', 'Plane offset 12.5 mm  ·  release to start sketching', undefined],
    ],
    [
      'a new command',
      { command: command({ id: 'x', name: 'Fillet1', type: 'fillet' }) },
      null,
      ['cmd', 'FILLET', 'OK / Enter creates it  ·  Esc cancels', 'Cancel'],
    ],
    [
      'an edited command',
      { command: command({ id: 'e1', name: 'Extrusion1', type: 'extrude' }, 'e1') },
      null,
      ['cmd', 'EDIT EXTRUSION1', 'Extrusion', 'Cancel'],
    ],
    [
      'a 3D sketch',
      { command: command({ id: 'k', name: 'k', type: 'sketch3d' }) },
      null,
      ['sk3', '3D SKETCH', 'OK / Enter creates it  ·  Esc cancels', 'Cancel'],
    ],
    [
      'a work axis',
      { command: command({ id: 'a', name: 'a', type: 'workAxis' }) },
      null,
      ['work', 'WORK AXIS', 'OK / Enter creates it  ·  Esc cancels', 'Cancel'],
    ],
    ['a measurement', { measure: { pts: [] } }, null, ['cmd', 'MEASURE', 'Esc ends', 'Done']],
  ] as const)('%s', (_name, patch, offset, want) => {
    const b = bannerFor({ ...rest, ...(patch as object) } as never, offset);
    expect(b && [b.kind, b.title, b.line, b.button?.label]).toEqual(want);
  });
});

describe('the hint line', () => {
  const face = {
    kind: 'face' as const,
    point: [0, 0, 0] as [number, number, number],
    body: 0,
    index: 1,
    label: 'plane',
  };
  it.each([
    ['hovering a face names its type', {}, { hover: face }, 'Face (plane)'],
    ['nothing at rest without a hover', {}, {}, null],
    ['nothing in the studio', { env: 'render' }, { hover: face }, null],
    [
      'a sketch tool step',
      { mode: 'sketch', sketchTool: 'line', sketchPrompt: { step: 'Click the start point' } },
      {},
      'Click the start point',
    ],
    ['no step for the select tool', { mode: 'sketch', sketchPrompt: { step: 'x' } }, {}, null],
    [
      'a command step not done',
      { command: command({ type: 'fillet' }) },
      { commandHint: { step: 'Pick edges', values: null } },
      'Pick edges',
    ],
    [
      'a command with its values line',
      { command: command({ type: 'fillet' }) },
      { commandHint: { step: null, values: 'R 2 mm' } },
      'R 2 mm  ·  OK / Enter creates it',
    ],
    ['a command without a values line', { command: command({ type: 'fillet' }) }, {}, 'OK / Enter creates it'],
    ['measuring', { measure: { pts: [] } }, { hover: face }, 'Click two points on faces or edges'],
    ['measured', { measure: { pts: [{}, {}] } }, {}, 'Click to start a new measurement · Esc to finish'],
    [
      'choosing a plane',
      { pickingSketchPlane: true },
      {},
      'Click an origin plane, work plane or flat face  ·  press on a face and drag = offset plane  ·  Esc cancels',
    ],
  ] as const)('%s', (_name, patch, ctx, want) => {
    expect(hintFor({ ...rest, ...(patch as object) } as never, ctx as never)).toBe(want);
  });
});
