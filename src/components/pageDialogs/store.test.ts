import { afterEach, describe, expect, it } from 'vitest';
import { pageDialogs, selectShowing, usePageDialogs } from './store';

const showing = () => selectShowing(usePageDialogs.getState());

describe('the page dialogs waiting for an answer', () => {
  afterEach(() => usePageDialogs.setState({ waiting: [] }));

  it('shows one at a time, oldest first, and resolves each with its own answer', async () => {
    const saving = pageDialogs.save({ defaultPath: 'Part1.plovex' });
    const asking = pageDialogs.ask('Close Part1 without saving?', { kind: 'warning' });
    expect(showing()).toMatchObject({ kind: 'save', options: { defaultPath: 'Part1.plovex' } });

    const first = showing();
    if (first?.kind !== 'save') throw new Error('the save dialog shows first');
    first.settle('/home/u/Part1.plovex');
    expect(showing()).toMatchObject({ kind: 'ask', message: 'Close Part1 without saving?' });
    const second = showing();
    if (second?.kind !== 'ask') throw new Error('the question shows next');
    second.settle(false);

    expect(await saving).toBe('/home/u/Part1.plovex');
    expect(await asking).toBe(false);
    expect(showing()).toBeUndefined();
  });
});
