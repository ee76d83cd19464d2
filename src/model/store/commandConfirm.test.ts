// OK on the design store: its refusals, the 3D sketch's move from adding points to moving them,
// and, with the rebuild client running on a scripted service, that OK judges the draft by the
// preview of the draft as it is now, never by one of an earlier state of it.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { startRebuilder } from '../../kernel/rebuilder';
import { emptyMesh } from '../../kernel/reply';
import type { FeatureStatus, RebuildResult } from '../report';
import type { Command } from '../session';
import type { Feature } from '../types';
import { part, pointCount, resetStore, sketch3d } from './fixtures';
import { useStore } from './index';

const st = () => useStore.getState();
const ids = () => st().features.map((f) => f.id);

const run = (draft: Feature, extra: Partial<Command> = {}) =>
  useStore.setState({ command: { kind: draft.type, draft, pick: 'none', start: draft, ...extra } as Command });

const status = (s: FeatureStatus): RebuildResult => ({ features: [s], bodies: [], meshes: [] });

beforeEach(() => resetStore());

describe('okCommand refuses', () => {
  const ucs = (yDir: [number, number, number]): Feature => ({
    id: 'u1',
    name: 'UCS1',
    type: 'ucs',
    origin: [0, 0, 0],
    xDir: [1, 0, 0],
    yDir,
  });

  it.each<[string, Feature, RebuildResult | null, string]>([
    [
      'a draft that lacks its pick',
      { id: 'p1', name: 'Patch1', type: 'patch', sketch: 's1', regions: [] },
      null,
      'Click the closed profile(s) to fill',
    ],
    [
      'a draft whose preview failed, with its error',
      ucs([0, 1, 0]),
      status({ id: 'u1', ok: false, error: 'Radius too large' }),
      'Radius too large',
    ],
    ['a failed preview without a text', ucs([0, 1, 0]), status({ id: 'u1', ok: false }), 'Feature failed'],
    ['X and Y along one line', ucs([-2, 0, 0]), null, 'The X and Y axes lie along one line - choose another direction'],
  ])('%s', (_name, draft, result, message) => {
    useStore.setState({ features: [part(1)], result });
    run(draft);
    st().okCommand();
    expect(st().command?.draft).toBe(draft);
    expect(st().features).toHaveLength(1);
    expect(st().message).toEqual({ text: message, level: 'error' });
  });

  it('takes a status of another feature for nothing', () => {
    useStore.setState({ result: status({ id: 'other', ok: false }) });
    run(ucs([0, 1, 0]));
    st().okCommand();
    expect(st().command).toBeNull();
    expect(ids()).toEqual(['u1']);
  });
});

describe('okCommand on a 3D sketch', () => {
  it('moves from adding points to moving them first, then confirms', () => {
    run(sketch3d(2), { pick: 'point3d', sel: 1 });
    st().okCommand();
    expect(st().command).toMatchObject({ pick: 'edit3d' });
    expect(st().command).not.toHaveProperty('sel');
    expect(st().features).toHaveLength(0);
    st().okCommand();
    expect(pointCount(st().features[0])).toBe(2);
  });
});

describe('okCommand and the preview being rebuilt', () => {
  interface Call {
    list: Feature[];
    answered?: true;
    answer(failed?: string): Promise<void>;
  }
  let calls: Call[];
  let stop: () => void;
  const flush = () => new Promise((r) => setTimeout(r, 0));
  const last = () => calls[calls.length - 1];

  function scripted(list: readonly Feature[]): Promise<RebuildResult> {
    return new Promise((resolve) => {
      calls.push({
        list: [...list],
        async answer(failed) {
          this.answered = true;
          const bodies = list.filter((f) => f.type === 'import').map(() => ({ volume: 1, area: 1, cog: [], bbox: [] }));
          resolve({
            features: list.map((f) =>
              f.type === 'fillet' && failed ? { id: f.id, ok: false, error: failed } : { id: f.id, ok: true },
            ),
            bodies,
            meshes: bodies.map(() => emptyMesh()),
          });
          await flush();
        },
      });
    });
  }

  beforeEach(async () => {
    calls = [];
    stop = startRebuilder(scripted);
    await last().answer();
    st().commit([part(1)]);
    await last().answer();
    st().startCommand('fillet');
    // the preview, and the part without it that the fillet's edges are picked on
    for (const call of calls.filter((c) => !c.answered)) await call.answer('Radius too large');
    expect(st().rebuilding).toBe(false);
  });
  afterEach(() => stop());

  const radius = () => (st().command?.draft.type === 'fillet' ? st().command!.draft : null);

  it('decides at once when no rebuild is pending', () => {
    st().okCommand();
    expect(st().message?.text).toBe('Radius too large');
    st().updateDraft({ radius: 0.5 });
  });

  it('waits for the preview of the changed draft instead of judging it by the failed one', async () => {
    st().updateDraft({ radius: 0.5 });
    expect(st().rebuilding).toBe(true);
    st().okCommand();
    expect(st().command).not.toBeNull();
    expect(st().message).toBeNull();
    await last().answer();
    expect(st().command).toBeNull();
    expect(st().features.map((f) => f.type)).toEqual(['import', 'fillet']);
    expect(st().features[1]).toMatchObject({ radius: 0.5 });
  });

  it('does not confirm on an earlier good preview when the newest one fails', async () => {
    st().updateDraft({ radius: 0.5 });
    await last().answer();
    st().updateDraft({ radius: 0.6 });
    // typed on while the first is in flight: the newest waits behind it
    st().updateDraft({ radius: 9 });
    st().okCommand();
    st().okCommand();
    await last().answer();
    expect(st().command).not.toBeNull();
    expect(st().rebuilding).toBe(true);
    expect(last().list.map((f) => (f.type === 'fillet' ? f.radius : 0))).toEqual([0, 9]);
    await last().answer('Radius too large');
    expect(radius()).toMatchObject({ radius: 9 });
    expect(st().message).toEqual({ text: 'Radius too large', level: 'error' });
    expect(st().features).toHaveLength(1);
  });

  it('drops the wait when the command is left', async () => {
    st().updateDraft({ radius: 0.5 });
    st().okCommand();
    st().cancelCommand();
    await last().answer();
    expect(st().features).toHaveLength(1);
    expect(st().past).toHaveLength(1);
  });
});
