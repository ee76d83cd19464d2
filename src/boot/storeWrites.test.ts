// Each store of the workbench is changed only by the module that defines it, through its named
// actions: no screen, no other environment and no other file of its own folder writes a store
// with `setState`. Reads the sources: every store made with `create` or `createStore` is found
// with the file that defines it, and every `X.setState(` outside tests and test helpers must lie
// in X's defining file, or in a writer listed below with its reason.
import { describe, expect, it } from 'vitest';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const SRC = resolve(dirname(fileURLToPath(import.meta.url)), '..');

/**
 * The files beside a store's defining file that may write it too, each with its reason. A store
 * not named here is written in its defining file alone.
 */
const WRITERS: Readonly<Record<string, readonly { file: RegExp; reason: string }[]>> = {};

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

/** Each store and the file that makes it. */
const DEFINED: ReadonlyMap<string, string> = new Map(
  FILES.flatMap(({ name, code }) =>
    [...code.matchAll(/export const (\w+)\s*=\s*create(?:Store)?\b/g)].map((m) => [m[1], name] as const),
  ),
);

/** Whether `file` may write `store`. */
const mayWrite = (store: string, file: string): boolean =>
  DEFINED.get(store) === file || (WRITERS[store] ?? []).some((w) => w.file.test(file));

/** Every `receiver.setState(` in the sources, React's own `this.setState` aside. */
const WRITES = FILES.flatMap(({ name, code }) =>
  [...code.matchAll(/([\w.()]+)\.setState\(/g)]
    .map((m) => m[1])
    .filter((receiver) => receiver !== 'this')
    .map((receiver) => ({ file: name, receiver })),
);

describe('the stores', () => {
  it('are found with their defining files', () => {
    expect(DEFINED.size).toBeGreaterThan(10);
    expect(DEFINED.get('useStore')).toBe('model/store/index.ts');
    expect(DEFINED.get('useAsm')).toBe('assembly/state.ts');
    expect(DEFINED.get('viewOverlays')).toBe('viewport/overlays.ts');
    // a listed writer names a store that exists
    expect(Object.keys(WRITERS).filter((store) => !DEFINED.has(store))).toEqual([]);
  });

  it('are written only in their defining files (and their listed writers)', () => {
    const stray = WRITES.filter(({ file, receiver }) => DEFINED.has(receiver) && !mayWrite(receiver, file));
    expect(stray.map(({ file, receiver }) => `${file}: ${receiver}.setState`)).toEqual([]);
  });

  it('are never written under another name', () => {
    // a store passed along or taken from elsewhere (`store.setState`, `useX.getState().setState`)
    // would escape the check above
    const aliased = WRITES.filter(({ receiver }) => !DEFINED.has(receiver));
    expect(aliased.map(({ file, receiver }) => `${file}: ${receiver}.setState`)).toEqual([]);
  });
});
