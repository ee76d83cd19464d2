// Benchmark of the folder listing that the page's own file dialogs walk, through the real browser
// front end: POST /ipc/list_folder for a folder of 10,000 files, from the request to the last byte of
// the answer (the folder read, the JSON written, the HTTP round trip). Prints the fastest and the
// median of the rounds; target: under 100 ms.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startServer } from '../e2e/harness.mjs';

const FILES = 10_000;
const ROUNDS = 25;

const dir = mkdtempSync(join(tmpdir(), 'plovex-bench-listing-'));
for (let k = 0; k < FILES; k++) writeFileSync(join(dir, `part-${k}.plovex`), '');
const server = await startServer();
try {
  const times = [];
  let entries = 0;
  for (let round = 0; round < ROUNDS; round++) {
    const start = performance.now();
    const response = await fetch(`${server.base}/ipc/list_folder`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${server.token}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({ path: dir }),
    });
    const listing = await response.json();
    times.push(performance.now() - start);
    entries = listing.entries.length;
  }
  if (entries !== FILES) throw new Error(`listed ${entries} of ${FILES} files`);
  times.sort((a, b) => a - b);
  const best = times[0];
  const median = times[Math.floor(times.length / 2)];
  console.log(
    `folder listing of ${FILES} files over HTTP: fastest ${best.toFixed(1)} ms, median ${median.toFixed(1)} ms ` +
      `(target < 100 ms: ${median < 100 ? 'met' : 'NOT met'})`,
  );
} finally {
  server.stop();
  rmSync(dir, { recursive: true, force: true });
}
