// The File records reach the file operations the composition root installs, from their keys and
// from the menu alike, and change nothing in the store themselves.
// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { installFileOperations, useStore } from '../store';
import { runAction, runKey } from '.';

afterEach(() => installFileOperations());

function recordOperations(): string[] {
  const calls: string[] = [];
  installFileOperations({
    newDesign: () => calls.push('new design'),
    open: async () => {
      calls.push('open');
    },
    save: async (saveAs) => {
      calls.push(saveAs ? 'save as' : 'save');
    },
  });
  return calls;
}

describe('the File records', () => {
  it.each([
    [{ key: 'n', ctrlKey: true }, 'new design'],
    [{ key: 'o', ctrlKey: true }, 'open'],
    [{ key: 's', ctrlKey: true }, 'save'],
    [{ key: 'S', ctrlKey: true, shiftKey: true }, 'save as'],
  ])('run %j as %s', (press, operation) => {
    const calls = recordOperations();
    const before = useStore.getState();
    expect(runKey(press).ran).toBe(true);
    expect(calls).toEqual([operation]);
    expect(useStore.getState()).toBe(before);
  });

  it('are real records, the same from the menu', () => {
    const calls = recordOperations();
    for (const id of ['file.new', 'file.open', 'file.save', 'file.saveAs']) {
      runAction(id, { via: 'menu' });
    }
    expect(calls).toEqual(['new design', 'open', 'save', 'save as']);
  });
});
