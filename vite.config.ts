// Builds the workbench into dist/: the two pages of the program's windows and their assets.
/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import { resolve } from 'node:path';
import { readFileSync } from 'node:fs';

const pkg = JSON.parse(readFileSync(resolve(import.meta.dirname, 'package.json'), 'utf8')) as { version: string };

export default defineConfig({
  base: '/',
  define: { __APP_VERSION__: JSON.stringify(pkg.version) },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    sourcemap: true,
    rollupOptions: {
      input: {
        index: resolve(import.meta.dirname, 'index.html'),
        splash: resolve(import.meta.dirname, 'splash.html'),
      },
    },
  },
  test: {
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx'],
    environment: 'node',
    // An outer limit that only catches a hang: a test's verdict never depends on how busy the
    // machine is (Vitest's own 5 s and 10 s fail heavy tests on a loaded machine).
    testTimeout: 300_000,
    hookTimeout: 300_000,
    // Vitest gives a fresh worker process 60 s to start, a limit no setting raises; with a worker
    // per core beside other work, a starved start missed it. Half the cores leaves them room.
    maxWorkers: '50%',
  },
});
