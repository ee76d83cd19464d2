// Guards the layering of the workbench by reading its sources: the data model imports neither the
// kernel client nor React, no file of src reaches itself again through its imports, the top folders
// import only folders of their rank or below it in the rank list (the frame below the environments,
// which only the composition root names), no two top folders import each other, the shared widgets
// and the appearance tables import nothing of the workbench but the data model, and the 3D view
// reaches no environment (the render studio hands itself to the view from above). Type-only imports count too: a loop of types is a loop a later
// value import closes without anyone noticing.
import { describe, expect, it } from 'vitest';
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const THIS_FILE = fileURLToPath(import.meta.url);
const SRC = resolve(dirname(THIS_FILE), '..');
const LAYERED = ['model', 'kernel', 'sketch'];

/** Every module specifier a source names: static imports and re-exports, side-effect and dynamic imports. */
function specifiers(source: string): string[] {
  const code = source.replace(/\/\*[\s\S]*?\*\//g, '').replace(/(^|[^:'"\\])\/\/.*$/gm, '$1');
  const found: string[] = [];
  const patterns = [
    /\b(?:import|export)\s+(?:type\s+)?[\w$*{}\s,]*?\bfrom\s*['"]([^'"]+)['"]/g,
    /\bimport\s*['"]([^'"]+)['"]/g,
    /\bimport\s*\(\s*['"]([^'"]+)['"]\s*\)/g,
  ];
  for (const re of patterns) for (const m of code.matchAll(re)) found.push(m[1]);
  return found;
}

/** The source file a relative specifier names, as the bundler resolves it, or null. */
function resolveRelative(from: string, spec: string): string | null {
  if (!spec.startsWith('.')) return null;
  const base = resolve(dirname(from), spec);
  for (const candidate of [base, `${base}.ts`, `${base}.tsx`, join(base, 'index.ts'), join(base, 'index.tsx')]) {
    if (existsSync(candidate) && statSync(candidate).isFile()) return candidate;
  }
  return null;
}

function sourcesUnder(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const path = join(dir, e.name);
    if (e.isDirectory()) return sourcesUnder(path);
    return /\.tsx?$/.test(e.name) && !e.name.endsWith('.d.ts') ? [path] : [];
  });
}

/** Import edges between files, by path relative to src/, with the bare specifiers each file names. */
function importGraph(files: string[]): {
  edges: Map<string, string[]>;
  bare: Map<string, string[]>;
  unresolved: string[];
} {
  const edges = new Map<string, string[]>();
  const bare = new Map<string, string[]>();
  const unresolved: string[] = [];
  for (const file of files) {
    const name = relative(SRC, file).split(sep).join('/');
    const to: string[] = [];
    const packages: string[] = [];
    for (const spec of specifiers(readFileSync(file, 'utf8'))) {
      if (!spec.startsWith('.')) {
        packages.push(spec);
        continue;
      }
      const target = resolveRelative(file, spec);
      if (target) to.push(relative(SRC, target).split(sep).join('/'));
      else unresolved.push(`${name} → ${spec}`);
    }
    edges.set(name, to);
    bare.set(name, packages);
  }
  return { edges, bare, unresolved };
}

/** One cycle per strongly connected group of more than one file (or a file importing itself), as a path. */
function findCycles(edges: ReadonlyMap<string, readonly string[]>): string[][] {
  const index = new Map<string, number>();
  const low = new Map<string, number>();
  const onStack = new Set<string>();
  const stack: string[] = [];
  const groups: string[][] = [];
  let next = 0;
  const visit = (v: string) => {
    index.set(v, next);
    low.set(v, next++);
    stack.push(v);
    onStack.add(v);
    for (const w of edges.get(v) ?? []) {
      if (!index.has(w)) {
        visit(w);
        low.set(v, Math.min(low.get(v)!, low.get(w)!));
      } else if (onStack.has(w)) low.set(v, Math.min(low.get(v)!, index.get(w)!));
    }
    if (low.get(v) === index.get(v)) {
      const group: string[] = [];
      let w: string;
      do {
        w = stack.pop()!;
        onStack.delete(w);
        group.push(w);
      } while (w !== v);
      if (group.length > 1 || (edges.get(v) ?? []).includes(v)) groups.push(group);
    }
  };
  for (const v of edges.keys()) if (!index.has(v)) visit(v);
  // a readable path through each group: walk edges inside it from its first member back to it
  return groups.map((group) => {
    const inGroup = new Set(group);
    const start = [...group].sort()[0];
    const seen = new Map<string, string>([[start, '']]);
    const queue = [start];
    while (queue.length) {
      const v = queue.shift()!;
      for (const w of edges.get(v) ?? []) {
        if (w === start) {
          const path = [start];
          for (let u = v; u !== start; u = seen.get(u)!) path.splice(1, 0, u);
          return [...path, start];
        }
        if (inGroup.has(w) && !seen.has(w)) {
          seen.set(w, v);
          queue.push(w);
        }
      }
    }
    return group;
  });
}

describe('findCycles', () => {
  it.each<[string, Record<string, string[]>, string[][]]>([
    ['a chain', { a: ['b'], b: ['c'], c: [] }, []],
    ['a diamond', { a: ['b', 'c'], b: ['d'], c: ['d'], d: [] }, []],
    ['two files importing each other', { a: ['b'], b: ['a'] }, [['a', 'b', 'a']]],
    ['a loop of three behind an entry', { x: ['a'], a: ['b'], b: ['c'], c: ['a'] }, [['a', 'b', 'c', 'a']]],
    ['a file importing itself', { a: ['a'] }, [['a', 'a']]],
  ])('%s', (_, graph, want) => {
    expect(findCycles(new Map(Object.entries(graph)))).toEqual(want);
  });
});

describe('specifiers', () => {
  it('finds every form of import and skips commented ones', () => {
    const source = [
      "import { a, type B } from './a';",
      "import type {\n  C,\n  D,\n} from '../c';",
      "import * as e from 'e';",
      "import './side';",
      "export { f } from './f';",
      "export * from './g';",
      "const h = await import('./h');",
      "// import { x } from './commented';",
      "/* import { y } from './block'; */",
      "const url = 'http://example'; import z from './z';",
    ].join('\n');
    expect(specifiers(source).sort()).toEqual(['../c', './a', './f', './g', './h', './side', './z', 'e'].sort());
  });
});

describe('layering of model, kernel and sketch', () => {
  // this file is left out: its sample sources would read as imports of files that do not exist
  const files = LAYERED.flatMap((d) => sourcesUnder(join(SRC, d))).filter((f) => f !== THIS_FILE);
  const { edges, bare, unresolved } = importGraph(files);

  it('resolves every relative import, and sees the imports it guards', () => {
    expect(unresolved).toEqual([]);
    expect(edges.get('kernel/api.ts')).toContain('model/types/index.ts');
  });

  it('keeps the data model free of the kernel client and of React', () => {
    const offending: string[] = [];
    for (const [file, to] of edges) {
      if (!file.startsWith('model/')) continue;
      for (const t of to) if (t.startsWith('kernel/')) offending.push(`${file} → ${t}`);
      for (const p of bare.get(file) ?? []) if (/^react(-dom)?(\/|$)/.test(p)) offending.push(`${file} → ${p}`);
    }
    expect(offending).toEqual([]);
  });
});

/**
 * The top folders by rank, from the bottom: a folder imports only folders of its own rank or below.
 * The documents and their file operations (`documents`) sit under the frame that shows them, and
 * the frame (`components`) below the environments, which both reach through their registrations;
 * only the composition root (`boot`) and the entry files at the top of src name them.
 */
const RANKS: readonly (readonly string[])[] = [
  ['model', 'styles'],
  ['widgets', 'appearance', 'kernel'],
  ['viewport'],
  ['documents'],
  ['components'],
  ['sketch', 'mesh', 'drawing', 'form', 'assembly', 'render', 'part'],
  ['boot'],
];

const rankOf = (folder: string): number | undefined => {
  const at = RANKS.findIndex((rank) => rank.includes(folder));
  return at < 0 ? undefined : at;
};

/** The top folder of src a file (path relative to src) lies in; null for a file at the top. */
const topFolder = (file: string): string | null => (file.includes('/') ? file.slice(0, file.indexOf('/')) : null);

/** Each ordered pair of top folders that one imports the other, with one import that shows it. */
function folderPairs(edges: ReadonlyMap<string, readonly string[]>): Map<string, string> {
  const pairs = new Map<string, string>();
  for (const [file, to] of edges) {
    const from = topFolder(file);
    for (const t of to) {
      const into = topFolder(t);
      if (from && into && from !== into && !pairs.has(`${from} → ${into}`))
        pairs.set(`${from} → ${into}`, `${file} → ${t}`);
    }
  }
  return pairs;
}

describe('folderPairs', () => {
  it('names each folder that imports another once, with the import that shows it', () => {
    const edges = new Map(
      Object.entries({
        'a/x.ts': ['b/y.ts', 'b/z.ts', 'a/w.ts'],
        'b/y.ts': ['c/v.ts'],
        'App.tsx': ['a/x.ts'],
      }),
    );
    expect([...folderPairs(edges)]).toEqual([
      ['a → b', 'a/x.ts → b/y.ts'],
      ['b → c', 'b/y.ts → c/v.ts'],
    ]);
  });
});

describe('the top folders of src', () => {
  const isTest = (f: string) => /\.test\.tsx?$/.test(f);
  const all = sourcesUnder(SRC).filter((f) => f !== THIS_FILE);
  const folders = [...new Set(all.map((f) => topFolder(relative(SRC, f).split(sep).join('/'))))].filter(
    (d): d is string => d !== null,
  );
  // tests that put the composed workbench together may reach a folder above their own: the rule
  // holds the workbench's own modules
  const { edges: workbench, unresolved } = importGraph(all.filter((f) => !isTest(f)));
  const { edges: widgets, bare: widgetPackages } = importGraph(all.filter((f) => f.startsWith(join(SRC, 'widgets'))));

  it('resolves every import, and covers every top folder', () => {
    expect(unresolved).toEqual([]);
    expect(folders).toEqual(
      expect.arrayContaining([
        'model',
        'widgets',
        'appearance',
        'viewport',
        'render',
        'documents',
        'components',
        'assembly',
        'boot',
      ]),
    );
    expect(folderPairs(workbench).get('components → widgets')).toBeDefined();
  });

  it('has no import cycle in any folder, type-only imports and tests included', () => {
    const { edges: everything } = importGraph(all);
    expect(findCycles(everything).map((c) => c.join(' → '))).toEqual([]);
  });

  it('ranks every top folder', () => {
    expect(folders.filter((d) => rankOf(d) === undefined)).toEqual([]);
  });

  it('imports only folders of its own rank or below: no environment below the composition root, the frame included', () => {
    const upward: string[] = [];
    for (const [file, to] of workbench) {
      const from = topFolder(file);
      for (const t of to) {
        const into = topFolder(t);
        if (!from || !into || from === into) continue;
        if (rankOf(into)! <= rankOf(from)!) continue;
        upward.push(`${file} → ${t}`);
      }
    }
    expect(upward).toEqual([]);
  });

  it('has no two top folders that import each other', () => {
    const pairs = folderPairs(workbench);
    const both = [...pairs.keys()]
      .filter((pair) => {
        const [a, b] = pair.split(' → ');
        return a < b && pairs.has(`${b} → ${a}`);
      })
      .map((pair) => {
        const [a, b] = pair.split(' → ');
        return `${pairs.get(pair)} and ${pairs.get(`${b} → ${a}`)}`;
      });
    expect(both).toEqual([]);
  });

  it('keeps the shared widgets on the data model alone: no environment, frame or view below them', () => {
    const reached = [...folderPairs(widgets)].filter(([pair]) => !pair.endsWith('→ model')).map(([, at]) => at);
    const packages = [...widgetPackages].flatMap(([file, names]) =>
      names.filter((n) => !/^(react|react-dom)(\/|$)|^vitest$/.test(n)).map((n) => `${file} → ${n}`),
    );
    expect([...reached, ...packages]).toEqual([]);
  });

  it('keeps the appearance tables on the data model and three.js alone: the studio and the view sit above them', () => {
    const { edges, bare } = importGraph(all.filter((f) => f.startsWith(join(SRC, 'appearance') + sep)));
    const reached = [...folderPairs(edges)].filter(([pair]) => !pair.endsWith('→ model')).map(([, at]) => at);
    const packages = [...bare].flatMap(([file, names]) =>
      names.filter((n) => !/^three(\/|$)|^vitest$/.test(n)).map((n) => `${file} → ${n}`),
    );
    expect(edges.size).toBeGreaterThan(0);
    expect([...reached, ...packages]).toEqual([]);
  });

  it('keeps the 3D view below every environment: it reaches only the data model, the widgets and the appearance tables', () => {
    const below = new Set(['model', 'widgets', 'appearance']);
    const reached = [...folderPairs(workbench)]
      .filter(([pair]) => pair.startsWith('viewport → ') && !below.has(pair.slice('viewport → '.length)))
      .map(([, at]) => at);
    expect(folderPairs(workbench).get('viewport → appearance')).toBeDefined();
    expect(reached).toEqual([]);
  });
});
