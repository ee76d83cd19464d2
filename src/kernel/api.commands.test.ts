// The wrappers of the export and projection commands: the arguments they send beside the kernel
// document, and the service's error text passed on unchanged.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { Feature } from '../model/types';

const calls: { command: string; args: Record<string, unknown> }[] = [];
let answer: () => Promise<unknown>;

vi.mock('./bridge', () => ({
  hasKernel: () => true,
  invoke: (command: string, args: Record<string, unknown>) => {
    calls.push({ command, args });
    return answer();
  },
}));

const { exportModel, kernelDoc, projectViews } = await import('./api');

const list: Feature[] = [{ id: 'i', name: 'Bracket', type: 'import', path: '/parts/bracket.step' }];

beforeEach(() => {
  calls.length = 0;
  answer = async () => null;
});

describe('exportModel', () => {
  it.each<[string, Parameters<typeof exportModel>[3], Record<string, unknown>]>([
    ['no extras', undefined, { name: null, names: null, colors: null }],
    ['some extras', { name: 'Bracket' }, { name: 'Bracket', names: null, colors: null }],
    [
      'every extra',
      { name: 'Bracket', names: ['Body', 'Pin'], colors: [[1, 0, 0.5], null] },
      { name: 'Bracket', names: ['Body', 'Pin'], colors: [[1, 0, 0.5], null] },
    ],
  ])('sends the kernel document, path, format and %s', async (_, extras, sent) => {
    await exportModel(list, '/tmp/b.step', 'step', extras);
    expect(calls).toEqual([
      { command: 'export_model', args: { doc: kernelDoc(list), path: '/tmp/b.step', format: 'step', ...sent } },
    ]);
  });
});

describe('projectViews', () => {
  it('sends the kernel document and the views and answers one record per view', async () => {
    const views = [
      { dir: [0, 0, 1], x: [1, 0, 0] },
      { dir: [1, 0, 0], x: [0, 1, 0], section: { origin: [0, 0, 0] } },
    ] satisfies Parameters<typeof projectViews>[1];
    const lines = [
      {
        lines: [
          [
            0,
            [
              [0, 0],
              [10, 0],
            ],
          ],
        ],
        error: null,
      },
      { lines: [], error: 'no shape to project' },
    ];
    answer = async () => lines;
    expect(await projectViews(list, views)).toEqual(lines);
    expect(calls).toEqual([{ command: 'project_views', args: { doc: kernelDoc(list), views } }]);
  });
});

describe('the service refusing a command', () => {
  it.each([
    ['could not write STL file', () => exportModel(list, '/tmp/b.stl', 'stl')],
    ['project_views: view projection is not part of this build yet', () => projectViews(list, [])],
  ])('"%s" comes back unchanged', async (text, call) => {
    answer = async () => {
      throw new Error(text);
    };
    await expect(call()).rejects.toThrow(new Error(text));
  });
});
