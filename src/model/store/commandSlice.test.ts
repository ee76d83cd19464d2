import { beforeEach, describe, expect, it } from 'vitest';
import type { Command } from '../session';
import type { Feature } from '../types';
import { pointCount, resetStore, sketch3d } from '../testing/storeFixtures';
import { useStore } from './index';

const st = () => useStore.getState();

const extrude: Feature = {
  id: 'f9',
  name: 'Extrusion1',
  type: 'extrude',
  sketch: 's1',
  regions: [0],
  distance: 10,
  distance2: 10,
  direction: 'one',
  through: false,
  reverse: false,
  operation: 'new',
};

const run = (draft: Feature, extra: Partial<Command> = {}) =>
  useStore.setState({
    command: { kind: draft.type as Command['kind'], draft, pick: 'region', start: draft, ...extra },
  });

beforeEach(() => resetStore());

describe('updateDraft', () => {
  it('does nothing without a command', () => {
    st().updateDraft({ name: 'x' });
    expect(st().command).toBeNull();
  });

  it('replaces patched fields whole and keeps the others, in a new record', () => {
    run(extrude);
    const before = st().command!.draft;
    st().updateDraft({ regions: [2, 3], distance: 5 });
    const after = st().command!.draft;
    expect(after).not.toBe(before);
    expect(after).toMatchObject({ regions: [2, 3], distance: 5, sketch: 's1', distance2: 10 });
    expect(before).toMatchObject({ regions: [0], distance: 10 });
    expect(st().command!.hist).toBeUndefined();
    expect(st().command!.start).toBe(extrude);
  });

  it.each([
    ['records a 3D sketch change', true, 1],
    ['skips the history when asked', false, 0],
  ])('%s', (_name, record, hist) => {
    run(sketch3d(2), { pick: 'point3d' });
    const first = st().command!.draft;
    st().updateDraft(
      {
        points: [
          [0, 0, 0],
          [1, 0, 0],
          [2, 0, 0],
        ],
      } as Partial<Feature>,
      record,
    );
    expect(pointCount(st().command!.draft)).toBe(3);
    expect(st().command!.hist ?? []).toHaveLength(hist);
    if (hist) expect(st().command!.hist![0]).toBe(first);
  });

  it('empties the redo list of a 3D sketch on a recorded change', () => {
    run(sketch3d(2), { pick: 'point3d', fut: [sketch3d(5)] });
    st().updateDraft({ points: [] } as Partial<Feature>);
    expect(st().command!.fut).toEqual([]);
  });
});

describe('setPick', () => {
  it('sets the pick mode of a command and nothing without one', () => {
    st().setPick('edge');
    expect(st().command).toBeNull();
    run(extrude);
    st().setPick('axis');
    expect(st().command!.pick).toBe('axis');
    expect(st().command!.draft).toBe(extrude);
  });
});

describe('cancelCommand', () => {
  it('ends the command with the selection and the origin planes, keeping other messages', () => {
    run(extrude);
    useStore.setState({
      selection: [{ kind: 'face', body: 0, index: 2 }],
      showOriginPlanes: true,
      message: { text: 'Saved', level: 'info' },
    });
    st().cancelCommand();
    expect(st()).toMatchObject({ command: null, selection: [], showOriginPlanes: false });
    expect(st().message?.text).toBe('Saved');
  });

  it('ends the choice of a sketch plane together with its prompt', () => {
    useStore.setState({
      pickingSketchPlane: true,
      showOriginPlanes: true,
      message: { text: 'Select a plane or a planar face to sketch on', level: 'info' },
    });
    st().cancelCommand();
    expect(st()).toMatchObject({ pickingSketchPlane: false, showOriginPlanes: false, message: null });
  });
});

describe('settled drafts', () => {
  it('takes a combine base chosen in the dialog out of its tools', () => {
    const combine: Feature = {
      id: 'c1',
      name: 'Combine1',
      type: 'combine',
      base: 0,
      tools: [1, 2],
      operation: 'join',
      keepTools: false,
    };
    run(combine);
    st().updateDraft({ base: 2 });
    expect(st().command!.draft).toMatchObject({ base: 2, tools: [1] });
    // a tool list given on its own is taken as it stands
    st().updateDraft({ tools: [1, 3] });
    expect(st().command!.draft).toMatchObject({ tools: [1, 3] });
  });
});

describe('numbers in drafts', () => {
  it('never takes a value that is not finite, and keeps the rest of the patch', () => {
    run(extrude);
    st().updateDraft({ distance: Infinity, distance2: 4 });
    st().updateDraft({ distance: NaN });
    expect(st().command!.draft).toMatchObject({ distance: 10, distance2: 4 });
  });
});
