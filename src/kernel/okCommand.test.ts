// OK with the rebuild client running on a scripted service: OK judges the draft by the preview of
// the draft as it is now, never by one of an earlier state of it.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { RebuildResult } from '../model/report';
import { part, resetStore } from '../model/testing/storeFixtures';
import { useStore } from '../model/store';
import type { Feature } from '../model/types';
import { startRebuilder } from './rebuilder';
import { emptyMesh } from './reply';

const st = () => useStore.getState();

beforeEach(() => resetStore());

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
