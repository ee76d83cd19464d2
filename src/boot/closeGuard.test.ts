import { afterEach, describe, expect, it, vi } from 'vitest';
import { closeQuestion, mayClose, setUnsavedDocuments } from './closeGuard';

describe('mayClose', () => {
  afterEach(() => setUnsavedDocuments(() => []));

  it('closes without a question while nothing is unsaved', async () => {
    const question = vi.fn(async () => false);
    expect(await mayClose(question)).toBe(true);
    expect(question).not.toHaveBeenCalled();
  });

  it.each([true, false])('asks about unsaved documents and follows the answer %s', async (answer) => {
    setUnsavedDocuments(() => ['Bracket', 'Lid']);
    const question = vi.fn(async () => answer);
    expect(await mayClose(question)).toBe(answer);
    expect(question).toHaveBeenCalledWith('Bracket, Lid have unsaved changes.\n\nClose Plovex and lose them?', {
      title: 'Plovex',
      kind: 'warning',
      okLabel: 'Close without saving',
      cancelLabel: 'Cancel',
    });
  });

  it('says "has" for one document', () => {
    expect(closeQuestion(['Bracket'])).toBe('Bracket has unsaved changes.\n\nClose Plovex and lose them?');
  });
});
