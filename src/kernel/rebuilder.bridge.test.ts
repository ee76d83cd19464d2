// The rebuild client on its own road to the service: the command bridge answers with the reply the
// service wrote for a box, a cut-off reply or an error text, and the real reply reader reads it.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Feature } from '../model/types';

let answer: () => Promise<unknown>;
const sent: unknown[] = [];

vi.mock('./bridge', () => ({
  hasKernel: () => true,
  invoke: (command: string, args: unknown) => {
    sent.push({ command, args });
    return answer();
  },
}));

const { useStore } = await import('../model/store');
const { resetStore } = await import('../model/testing/storeFixtures');
const { startRebuilder } = await import('./rebuilder');

const boxReply = () => {
  const bytes = readFileSync(fileURLToPath(new URL('../../native/tests/data/rebuild/box_reply.bin', import.meta.url)));
  return bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
};
const flush = () => new Promise((r) => setTimeout(r, 0));
const st = () => useStore.getState();
const box: Feature[] = [{ id: 'e1', name: 'Extrusion1', type: 'import', path: '/parts/box.step' }];

let stop: () => void;

beforeEach(async () => {
  resetStore();
  sent.length = 0;
  answer = async () => boxReply();
  stop = startRebuilder();
  await flush();
});

afterEach(() => stop());

describe('the rebuild client through the command bridge', () => {
  it('sends the kernel document and stores what the reply reader reads', async () => {
    st().commit(box);
    await flush();
    expect(sent.at(-1)).toEqual({
      command: 'rebuild',
      args: { doc: expect.stringContaining('"id":"e1"'), lane: expect.stringMatching(/^part:/) },
    });
    expect(st().result?.bodies.map((b) => b.key)).toEqual(['e1']);
    expect(st().result?.bodies[0].volume).toBeCloseTo(1000, 6);
    expect(st().meshes[0].faces).toHaveLength(6);
  });

  it("sends the document's own file once it has one, so a derive of it is refused", async () => {
    st().markSaved('/parts/self.plovex');
    st().commit(box);
    await flush();
    expect(sent.at(-1)).toEqual({
      command: 'rebuild',
      args: {
        doc: expect.stringContaining('"id":"e1"'),
        lane: expect.stringMatching(/^part:/),
        path: '/parts/self.plovex',
      },
    });
  });

  it.each<[string, () => Promise<unknown>, string]>([
    ['a cut-off reply', async () => boxReply().slice(0, 60), 'Kernel error: bad mesh blob'],
    [
      "the service's error text",
      async () => {
        throw new Error('document error: expected a value at 1:13');
      },
      'Kernel error: document error: expected a value at 1:13',
    ],
  ])('shows %s as a kernel error and keeps the result', async (_, reply, text) => {
    st().commit(box);
    await flush();
    const result = st().result;
    answer = reply;
    st().commit([...box, { id: 'e2', name: 'Extrusion2', type: 'import', path: '/parts/box.step' }]);
    await flush();
    expect(st().message).toEqual({ text, level: 'error' });
    expect(st().result).toBe(result);
  });
});
