// A blank page in Chromium that can import workbench modules straight from their sources, served by
// Vite: for tests and benchmarks of the 3D view's parts without the program around them.
import { resolve } from 'node:path';
import { createServer } from 'vite';
import { launchBrowser } from './harness.mjs';
import { privateViteCache } from './viteCache.mjs';

const here = resolve(import.meta.dirname, '..');

/**
 * Starts Vite on a free port and a browser page at a blank document of that origin. `root` serves
 * another checkout's sources (a benchmark comparing with an earlier tree).
 */
export async function openModulePage({ width = 800, height = 600, root = here } = {}) {
  const cache = await privateViteCache();
  const vite = await createServer({
    root,
    cacheDir: cache.dir,
    logLevel: 'warn',
    appType: 'custom',
    server: { host: '127.0.0.1', port: 0, hmr: false, ws: false },
    plugins: [
      {
        name: 'blank-page',
        configureServer(server) {
          server.middlewares.use('/__blank', (_req, res) => {
            res.setHeader('content-type', 'text/html');
            res.end('<!doctype html><html><body style="margin:0;background:#202024"></body></html>');
          });
        },
      },
    ],
  });
  await vite.listen();
  const { port } = vite.httpServer.address();
  const browser = await launchBrowser();
  const page = await browser.newPage({ viewport: { width, height } });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`http://127.0.0.1:${port}/__blank`);
  return {
    page,
    errors,
    async close() {
      await browser.close();
      await vite.close();
      await cache.drop();
    },
  };
}
