// Each store of the workbench is changed only by the module that defines it, through its named
// actions: no screen, no other environment and no other folder writes a store with `setState`.
// Reads the sources: every `create` of a store must have an owner below, and every
// `useX.setState(` outside tests must lie in its store's owner.
import { describe, expect, it } from 'vitest';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const SRC = resolve(dirname(fileURLToPath(import.meta.url)), '..');

/**
 * Where each store may be written: its defining file, or for the larger stores the folder of
 * store operations beside it (the assembly's top level and its commands, the mesh's top level).
 * Screens (components, the environments' ui, viewport and drawing folders) are never owners.
 */
const OWNERS: Readonly<Record<string, RegExp>> = {
  useStore: /^model\/store\/[^/]+\.ts$/,
  useAsm: /^assembly\/(commands\/)?[^/]+\.ts$/,
  useAsmUi: /^assembly\/viewport\/ui\.ts$/,
  useAsmDrawing: /^assembly\/drawing\/mode\.ts$/,
  useDrawing: /^drawing\/store\.ts$/,
  useCanvas: /^drawing\/canvas\.ts$/,
  useMesh: /^mesh\/[^/]+\.ts$/,
  useForm: /^form\/store\.ts$/,
  useUpdate: /^components\/Updater\/store\.ts$/,
  useDocs: /^components\/docs\/store\.ts$/,
  usePageDialogs: /^components\/pageDialogs\/store\.ts$/,
  useSplitMemory: /^components\/ribbon\/splitMemory\.ts$/,
  useSketchDrive: /^sketch\/editor\/tools\/drive\.ts$/,
};

function sources(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const path = join(dir, e.name);
    // what only tests run: their folders of helpers and a folder's test kit
    if (e.isDirectory()) return e.name === 'testing' ? [] : sources(path);
    const isSource = /\.tsx?$/.test(e.name) && !e.name.endsWith('.d.ts');
    return isSource && !/\.test\.tsx?$/.test(e.name) && !/^testKit\.tsx?$/.test(e.name) ? [path] : [];
  });
}

const FILES = sources(SRC).map((path) => ({
  name: relative(SRC, path).split(sep).join('/'),
  code: readFileSync(path, 'utf8'),
}));

describe('the stores', () => {
  it('each have an owner', () => {
    const defined = FILES.flatMap(({ code }) =>
      [...code.matchAll(/export const (use[A-Z]\w*)\s*=\s*create\b/g)].map((m) => m[1]),
    );
    expect(defined.length).toBeGreaterThan(10);
    expect(defined.filter((store) => !OWNERS[store])).toEqual([]);
  });

  it('are written only by their owners', () => {
    const stray = FILES.flatMap(({ name, code }) =>
      [...code.matchAll(/\b(use[A-Z]\w*)\.setState\(/g)]
        .filter((m) => !OWNERS[m[1]]?.test(name))
        .map((m) => `${name}: ${m[1]}.setState`),
    );
    expect(stray).toEqual([]);
  });
});
