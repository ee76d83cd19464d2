import { describe, expect, it } from 'vitest';
import type { Command } from '../../model/session';
import type { RuleBody } from '../rules';
import { draftHighlights } from './draftRefs';

// one body: a square face of two triangles in z = 0, and two edges along its sides
const body: RuleBody = {
  positions: [0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0],
  indices: [0, 1, 2, 0, 2, 3],
  triFace: [0, 0],
  faces: [],
  edges: [
    [0, 0, 0, 10, 0, 0],
    [10, 0, 0, 10, 10, 0],
  ],
};
const source = { pickBodies: () => [body] };
const cmd = (draft: object) => ({ kind: (draft as { type: string }).type, draft, pick: 'edge' }) as unknown as Command;

describe('highlighting the draft references', () => {
  it.each([
    [
      'fillet edges found again, a far one left out',
      {
        type: 'fillet',
        edges: [
          { body: 0, p: [10, 5, 0.2] },
          { body: 0, p: [5, 0, 3] },
        ],
      },
      [{ kind: 'edge', body: 0, index: 1 }],
    ],
    ['chamfer edges', { type: 'chamfer', edges: [{ body: 0, p: [4, 0, 0] }] }, [{ kind: 'edge', body: 0, index: 0 }]],
    ['a flange edge', { type: 'smFlange', edge: { body: 0, p: [6, 0.1, 0] } }, [{ kind: 'edge', body: 0, index: 0 }]],
    ['shell faces', { type: 'shell', faces: [{ body: 0, p: [5, 5, 0.3] }] }, [{ kind: 'face', body: 0, index: 0 }]],
    ['a reference on a body that is gone', { type: 'deleteFace', faces: [{ body: 3, p: [5, 5, 0] }] }, []],
    ['other kinds have none', { type: 'extrude', sketch: 's', regions: [0] }, []],
  ])('%s', (_name, draft, want) => {
    expect(draftHighlights(cmd(draft), source)).toEqual(want);
  });

  it('has none without a command', () => {
    expect(draftHighlights(null, source)).toEqual([]);
  });
});
