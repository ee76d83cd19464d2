// A cache directory of Vite's own for one test server. Test files run side by side, and servers
// sharing the project's cache rewrite its bundled dependencies under each other: a page's import
// of a module then fails half-way.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

/** A fresh directory for `cacheDir`, and the function that removes it once the server is closed. */
export async function privateViteCache() {
  const dir = await mkdtemp(join(tmpdir(), 'plovex-vite-'));
  return { dir, drop: () => rm(dir, { recursive: true, force: true }) };
}
