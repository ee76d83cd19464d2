// The assembly request as the workbench builds it: what is sent (visible occurrences only, each
// component once), the placement rows, the golden request the service's tests read, and the
// interference answer read back into occurrences.
import { readFileSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { RebuildResult } from '../model/report';
import { useStore } from '../model/store';

const sent = vi.hoisted(() => ({
  calls: [] as { kind: string; body: string; lane?: string }[],
  answer: null as unknown,
}));

vi.mock('../kernel/bridge', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../kernel/bridge')>()),
  hasKernel: () => true,
  invoke: async (_command: string, args: { kind: string; body: string; lane?: string }) => {
    sent.calls.push(args);
    return sent.answer;
  },
}));

const { assemblyRequest, checkInterference, rowsOf } = await import('./kernel');
const { emptyAsm, useAsm } = await import('./state');

const GOLDEN = fileURLToPath(new URL('../../native/tests/data/assembly_request.json', import.meta.url));

const result = (n: number): RebuildResult => ({
  features: [],
  bodies: Array.from({ length: n }, (_, i) => ({
    volume: 1,
    area: 1,
    cog: [0, 0, 0],
    bbox: [0, 0, 0, 1, 1, 1],
    key: `k${i}`,
  })),
  meshes: [],
});
const T = (x: number) => [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1];
// a quarter turn about Z, then (40, 5, 0)
const QUARTER = [0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 40, 5, 0, 1];

beforeEach(() => {
  sent.calls = [];
  useAsm.setState({
    ...emptyAsm(),
    doc: {
      components: [
        {
          id: 'c1',
          name: 'Bracket',
          part: {
            features: [{ id: 'f1', name: 'Point1', type: 'workPoint', point: [1, 2, 3] }],
            appearances: { k0: 'red' },
          },
        },
        { id: 'c2', name: 'Ghost', part: { features: [] } },
        { id: 'c3', name: 'Pin', part: { features: [] } },
      ],
      occurrences: [
        { id: 'o1', comp: 'c1', name: 'Bracket:1', T: T(0), grounded: true },
        { id: 'o2', comp: 'c2', name: 'Ghost:1', T: T(0), hidden: true },
        { id: 'o3', comp: 'c1', name: 'Bracket:2', T: QUARTER },
        { id: 'o4', comp: 'c3', name: 'Pin:1', T: T(7), hidden: true },
        { id: 'o5', comp: 'c3', name: 'Pin:2', T: T(9) },
      ],
      joints: [],
    },
    results: { c1: { key: '', res: result(1) }, c3: { key: '', res: result(2) } },
  });
});

describe('the assembly request', () => {
  it('turns a column-major placement into three rows', () => {
    const t = Array.from({ length: 16 }, (_, i) => i);
    expect(rowsOf(t)).toEqual([0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14]);
  });

  it('sends each visible component once and each visible occurrence as an instance', () => {
    const req = assemblyRequest()!;
    expect(req.parts.map((p) => p.name)).toEqual(['Bracket', 'Pin']);
    expect(req.insts.map((i) => [i.part, i.name])).toEqual([
      [0, 'Bracket:1'],
      [0, 'Bracket:2'],
      [1, 'Pin:2'],
    ]);
    expect(req.occs).toEqual(['o1', 'o3', 'o5']);
    expect(req.parts[1].names).toEqual(['Body1', 'Body2']);
    expect(req.parts[1].colors).toEqual([null, null]);
    expect(req.parts[0].colors[0]).toHaveLength(3);
  });

  it('is the golden request the service reads', () => {
    const { parts, insts } = assemblyRequest()!;
    const text = JSON.stringify({ parts, insts });
    if (process.env.PLOVEX_WRITE_GOLDEN) writeFileSync(GOLDEN, `${text}\n`);
    expect(readFileSync(GOLDEN, 'utf8')).toBe(`${text}\n`);
  });

  it('reads the interference answer back through the occurrences sent, and selects them', async () => {
    sent.answer = [{ a: 1, b: 2, volume: 12.5 }];
    const hits = await checkInterference();
    expect(sent.calls[0].kind).toBe('interference');
    // on this page's lane, where a newer check replaces it
    expect(sent.calls[0].lane).toMatch(/^interference:/);
    expect(hits).toEqual([{ a: 'o3', b: 'o5', volume: 12.5 }]);
    expect(useAsm.getState().sel).toEqual([
      { kind: 'occ', id: 'o3' },
      { kind: 'occ', id: 'o5' },
    ]);
    expect(useStore.getState().message).toBeNull();
  });
});
