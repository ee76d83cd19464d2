// The list the kernel should see: which drafts lack their pick, and what a command adds or rolls back.
import { describe, expect, it } from 'vitest';
import type { Command } from '../session';
import type { Feature } from '../types';
import { effectiveFeatures, missingPick } from './effective';
import { part } from '../testing/storeFixtures';

/** A record as a design file may hold it, or a draft as a command panel left it. */
const draft = (record: object) => record as Feature;
const extrude = { id: 'x', name: 'Extrusion1', type: 'extrude', sketch: 's', distance: 10 };
const loftSection = { sketch: 's', region: 0 };
const sweep = { type: 'sweep', sketch: 's', regions: [0], path: { sketch: 'p', geom: ['l1'] } };
const coil = { type: 'coil', sketch: 's', regions: [0], axis: 'l1' };

describe('missingPick', () => {
  it.each<[string, object, string | null]>([
    ['an extrusion without a profile', { ...extrude, regions: [] }, 'Click a profile first'],
    ['an extrusion with a profile', { ...extrude, regions: [0] }, null],
    ['an emboss without a profile', { type: 'emboss', sketch: 's' }, 'Click a profile first'],
    ['a sheet-metal cut without a profile', { type: 'smCut', sketch: 's', regions: [] }, 'Click a profile first'],
    ['a surface extrusion with a sketch and no curves', { ...extrude, regions: [], surface: true, curves: [] }, null],
    [
      'a surface revolve without a sketch',
      { type: 'revolve', sketch: '', regions: [], surface: true },
      'Click the sketch curves to use',
    ],
    ['a patch without a profile', { type: 'patch', sketch: 's', regions: [] }, 'Click the closed profile(s) to fill'],
    ['a stitch of one body', { type: 'stitch', bodies: [0] }, 'Click at least two surface bodies'],
    ['a stitch of two bodies', { type: 'stitch', bodies: [0, 1] }, null],
    ['a 3D sketch of one point', { type: 'sketch3d', points: [[0, 0, 0]] }, 'Add at least two points'],
    [
      'a 3D sketch of two points',
      {
        type: 'sketch3d',
        points: [
          [0, 0, 0],
          [1, 0, 0],
        ],
      },
      null,
    ],
    ['a fillet, which needs no profile', { type: 'fillet', edges: [], radius: 1 }, null],
    ['a loft of no profile', { type: 'loft', sections: [] }, 'Click at least two profiles in loft order'],
    ['a loft of one profile', { type: 'loft', sections: [loftSection] }, 'Click at least two profiles in loft order'],
    ['a loft of two profiles', { type: 'loft', sections: [loftSection, loftSection] }, null],
    ['a sweep without a path', { ...sweep, path: { sketch: '', geom: [] } }, 'Click the path curves'],
    [
      'a surface sweep without a path',
      { ...sweep, surface: true, path: { sketch: '', geom: [] } },
      'Click the path curves',
    ],
    ['a sweep with its path', sweep, null],
    ['a pipe without a 3D sketch', { type: 'pipe', path: { sketch: '', geom: [] } }, 'Click the path curves'],
    ['a coil without an axis', { ...coil, axis: '' }, 'Click a sketch line to use as the axis'],
    ['a coil with an axis', coil, null],
    ['a hole without centres', { type: 'hole', positions: [] }, 'Click on a planar face to place hole centers'],
    ['a hole on a clicked centre', { type: 'hole', positions: [[0, 0, 0]] }, null],
    ["a hole on a sketch's points", { type: 'hole', sketch: 's', positions: [] }, null],
  ])('%s: %s', (_, record, message) => {
    expect(missingPick(draft({ id: 'd', name: 'd', ...record }))).toBe(message);
  });
});

describe('effectiveFeatures', () => {
  const features = [part(1), part(2), part(3), part(4), part(5)];
  const picked = draft({ ...extrude, regions: [0] });
  const unpicked = draft({ ...extrude, regions: [] });
  const ids = (list: Feature[]) => list.map((f) => f.id);
  const command = (d: Feature, editId?: string): Command =>
    ({ kind: d.type, draft: d, pick: 'none', ...(editId ? { editId } : {}) }) as Command;

  it.each<[string, number | null, Command | null, string[]]>([
    ['no command: the active features', 2, null, ['f1', 'f2']],
    ['a new feature after the active ones', 2, command(picked), ['f1', 'f2', 'x']],
    ['a draft without its pick left out', null, command(unpicked), ['f1', 'f2', 'f3', 'f4', 'f5']],
    [
      'editing the third of five: the two before and the draft, whatever the marker',
      1,
      command(draft({ ...part(3), name: 'renamed' }), 'f3'),
      ['f1', 'f2', 'f3'],
    ],
    ['an edit whose feature has left the list: the active features', null, command(picked, 'gone'), ids(features)],
  ])('%s', (_, marker, cmd, want) => {
    expect(ids(effectiveFeatures({ features, marker, command: cmd }))).toEqual(want);
  });

  it('gives the edited draft in place of the feature', () => {
    const edited = draft({ ...part(3), name: 'renamed' });
    const list = effectiveFeatures({ features, marker: null, command: command(edited, 'f3') });
    expect(list[2]).toBe(edited);
  });
});
