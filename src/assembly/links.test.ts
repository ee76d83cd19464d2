// Part files come into an assembly through the reader Open uses: Insert Part and Update from File
// refuse every file Open refuses, with Open's reason, and change nothing.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { RebuildResult } from '../model/report';
import { useStore } from '../model/store';

const service = vi.hoisted(() => ({ files: new Map<string, string>() }));

vi.mock('../kernel/api', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../kernel/api')>()),
  hasKernel: () => true,
  loadText: async (path: string) => {
    const text = service.files.get(path);
    if (text === undefined) throw new Error('no such file');
    return text;
  },
  rebuild: async (): Promise<RebuildResult> => ({ features: [], bodies: [], meshes: [] }),
}));

const { ASSEMBLY_FORMAT, readDesignText } = await import('../model/document');
const ops = await import('./store');
const { replaceAssembly } = await import('./refresh');
const { emptyAsm, useAsm } = await import('./state');

const point = (id: unknown, name = 'Point1') => ({ id, name, type: 'workPoint', point: [0, 0, 0] });
const partFile = (features: unknown[], extra: Record<string, unknown> = {}) =>
  JSON.stringify({ format: 'plovex', version: 1, name: 'x', units: 'mm', features, ...extra });

/** Files Open refuses, with the reason it gives after "Open failed: ". */
const REFUSED: [string, string, string][] = [
  ['an id that is a number', partFile([point(7)]), 'feature 1: `id` must be text'],
  [
    'a feature type no version knows',
    partFile([{ id: 'f1', name: 'F', type: 'teleport' }]),
    'feature 1: unknown type `teleport`',
  ],
  ['an id used twice', partFile([point('f1'), point('f1', 'Point2')]), 'feature 2: the id `f1` is used twice'],
  [
    'a sheet without numbers',
    partFile([point('f1')], { sheet: { thickness: '2' } }),
    '`sheet` must hold a thickness, a bend radius and a K-factor',
  ],
  ['text that is not JSON', '{"format":"plovex",', 'the file is not valid JSON'],
  ['another format', JSON.stringify({ format: 'other', features: [] }), 'not a Plovex file'],
  ['an assembly', JSON.stringify({ format: 'plovex-assembly', version: 1 }), 'the file is an assembly, not a part'],
];

const initial = useStore.getState();
let said: [string, string | undefined][] = [];

beforeEach(() => {
  vi.useFakeTimers();
  service.files.clear();
  said = [];
  useStore.setState(
    { ...initial, toast: (text: string, level?: 'info' | 'error') => void said.push([text, level]) },
    true,
  );
  replaceAssembly();
  useAsm.setState(emptyAsm());
  ops.initAssembly();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('a part file Open refuses', () => {
  it.each(REFUSED)('with %s is not inserted, for Open’s reason', async (_, text, reason) => {
    const read = readDesignText(text, [ASSEMBLY_FORMAT]);
    // Open refuses all but the assembly, which it opens as one
    if (read.kind === 'error') expect(read.error).toBe(reason);
    else expect(read).toMatchObject({ kind: 'other', format: ASSEMBLY_FORMAT });
    service.files.set('/p/Bad.plovex', text);
    const before = useAsm.getState().doc;
    await ops.insertPart('/p/Bad.plovex');
    expect(said).toEqual([[`Insert failed: ${reason}`, 'error']]);
    expect(useAsm.getState().doc).toBe(before);
  });

  it.each(REFUSED)('with %s does not replace a linked part on Update from File', async (_, text, reason) => {
    service.files.set('/p/Pin.plovex', partFile([point('f1')]));
    await ops.insertPart('/p/Pin.plovex');
    const comp = useAsm.getState().doc!.components[0];
    service.files.set('/p/Pin.plovex', text);
    said = [];
    await ops.updateFromFile([comp.id]);
    expect(said).toEqual([[`Pin: ${reason}`, 'error']]);
    expect(useAsm.getState().doc!.components[0]).toBe(comp);
  });
});
