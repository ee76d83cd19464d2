// Every undo history of the workbench goes through `History<T>` (history.ts): no other module
// pushes, pops, slices or spreads a list of past or undone states itself. A second stack written
// by hand is how histories drifted apart before (different limits, redo lists in reverse order).
import { describe, expect, it } from 'vitest';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const SRC = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const THE_HISTORY = 'model/store/history.ts';

/** The names the histories keep their lists under, in the stores and in the commands. */
const LISTS = '(?:past|future|hist|fut|skPast|skFuture|undoStack|redoStack)';
/** A history list spread into a new one, or changed or cut by a list method. */
const HAND_MADE = new RegExp(
  `\\.\\.\\.\\s*[\\w.?]*\\b${LISTS}\\b|\\b${LISTS}\\s*\\??\\.\\s*(?:push|pop|shift|unshift|splice|slice|concat)\\s*\\(`,
);

function sources(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const path = join(dir, e.name);
    if (e.isDirectory()) return sources(path);
    return /\.tsx?$/.test(e.name) && !/\.(test|bench)\.tsx?$/.test(e.name) ? [path] : [];
  });
}

describe('one history', () => {
  it('recognises a stack made by hand', () => {
    for (const line of [
      'past: [...s.past, s.meshes].slice(-LIMIT),',
      'future.push(useDrawing.getState().sheets);',
      'const prev = now.past[now.past.length - 1]; set({ past: now.past.slice(0, -1) });',
      'fut: [snap(s), ...s.fut],',
    ])
      expect(HAND_MADE.test(line), line).toBe(true);
    expect(HAND_MADE.test('const h = record({ past: s.past, future: s.future }, s.doc, LIMIT);')).toBe(false);
  });

  it('keeps every undo stack in History<T>', () => {
    const offending = sources(SRC)
      .map((file) => relative(SRC, file).split(sep).join('/'))
      .filter((name) => name !== THE_HISTORY)
      .flatMap((name) =>
        readFileSync(join(SRC, name), 'utf8')
          .split('\n')
          .flatMap((line, i) => (HAND_MADE.test(line) ? [`${name}:${i + 1}: ${line.trim()}`] : [])),
      );
    expect(offending).toEqual([]);
  });
});
