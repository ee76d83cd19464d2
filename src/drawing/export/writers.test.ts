// The three writers run in Node and their files open in independent readers: poppler for PDF,
// ezdxf for DXF, Python's XML parser for SVG.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import type { DrawingSheet } from '../../model/types';
import { frontView } from '../fixtures';
import { toDxf } from './dxf';
import { toPdf } from './pdf';
import type { Prim } from './prims';
import { buildSheet } from './sheet';
import { toSvg } from './svg';

const dir = mkdtempSync(join(tmpdir(), 'drawing-writers-'));
const font = (name: string) => readFileSync(join(__dirname, '../../../public/fonts', name)).toString('base64');
const fonts = { regular: font('DejaVuSans.ttf'), bold: font('DejaVuSans-Bold.ttf') };

function sheet(n: number, paper: DrawingSheet['paper'], landscape = true): DrawingSheet {
  return {
    id: `sh${n}`,
    name: `Sheet:${n}`,
    paper,
    landscape,
    views: [frontView({ id: 'v1', x: 150, y: 120, scale: 1, hidden: true })],
    dims: [{ id: 'd1', view: 'v1', a: [0, 0], b: [5, 0], kind: 'diameter', offset: 8 }],
    notes: [{ id: 'n1', x: 40, y: 40, text: 'BREAK EDGES\nDEBURR Ĩ 漢', size: 3.5 }],
    title: {
      title: 'Bracket',
      drawnBy: 'kl',
      material: 'Steel',
      partNo: 'BR-1',
      scale: '1:1',
      date: '2026-01-02',
      company: 'Vimrek',
    },
    projection: 'first',
  };
}
const lines = {
  v1: [
    [
      0,
      [
        [-20, -10],
        [20, -10],
        [20, 10],
        [-20, 10],
        [-20, -10],
      ],
    ],
    [
      3,
      [
        [0, -10],
        [0, 10],
      ],
    ],
  ],
} as never;
const ctx = { unit: 'mm' as const, projection: 'first' as const };

describe('toPdf', () => {
  it('writes one page per sheet at the paper size with the texts readable', () => {
    const sheets = [sheet(1, 'A3'), sheet(2, 'A4', false), sheet(3, 'A1')];
    const bytes = toPdf(
      sheets.map((s) => ({ sheet: s, prims: buildSheet(s, lines, ctx) })),
      fonts,
    );
    const file = join(dir, 'three.pdf');
    writeFileSync(file, bytes);
    const info = execFileSync('pdfinfo', ['-f', '1', '-l', '3', file], { encoding: 'utf8' });
    expect(info).toMatch(/Pages:\s+3/);
    const sizes = [...info.matchAll(/Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts/g)].map((m) => [
      Math.round((+m[1] * 25.4) / 72),
      Math.round((+m[2] * 25.4) / 72),
    ]);
    expect(sizes).toEqual([
      [420, 297],
      [210, 297],
      [841, 594],
    ]);
    const text = execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' });
    for (const t of ['Bracket', 'Ø10', 'BREAK EDGES', 'DEBURR Ĩ', 'PART NUMBER', '3 · A1', 'FRONT (1:1)'])
      expect(text).toContain(t);
  });

  it('keeps the file sound for characters beyond the font', () => {
    const s = sheet(1, 'A4');
    s.title.title = '(漢字) \\ )(';
    const file = join(dir, 'odd.pdf');
    writeFileSync(file, toPdf([{ sheet: s, prims: buildSheet(s, lines, ctx) }], fonts));
    expect(execFileSync('pdfinfo', [file], { encoding: 'utf8' })).toMatch(/Pages:\s+1/);
    expect(execFileSync('pdftotext', [file, '-'], { encoding: 'utf8' })).toContain('PART NUMBER');
  });
});

const ezdxf = `
import sys, json, ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode
doc = ezdxf.readfile(sys.argv[1])
out = []
for e in doc.modelspace():
    if e.dxftype() == 'TEXT': out.append(['TEXT', e.dxf.layer, decode_dxf_unicode(e.dxf.text), round(e.dxf.insert[1], 4)])
    else: out.append([e.dxftype(), e.dxf.layer])
print(json.dumps(out))
`;

describe('toDxf', () => {
  it('writes valid pairs with one TEXT per note line and non-ASCII as \\U+XXXX', () => {
    const s = sheet(1, 'A3');
    s.notes[0].text = 'TWO\nLINES';
    const text = toDxf(buildSheet(s, lines, ctx), 297);
    const pairs = text.split('\n');
    expect(pairs.length % 2).toBe(0);
    for (let i = 0; i < pairs.length; i += 2) expect(pairs[i]).toMatch(/^\d+$/);
    expect(text).toContain('\n1\n\\U+00D810\n');
    const file = join(dir, 'sheet.dxf');
    writeFileSync(file, text);
    const ents = JSON.parse(execFileSync('/usr/bin/python3', ['-c', ezdxf, file], { encoding: 'utf8' })) as unknown[][];
    const notes = ents.filter((e) => e[0] === 'TEXT' && (e[2] === 'TWO' || e[2] === 'LINES'));
    expect(notes).toEqual([
      ['TEXT', 'TEXT', 'TWO', 297 - 40],
      ['TEXT', 'TEXT', 'LINES', 297 - 40 - 3.5 * 1.4],
    ]);
    expect(ents.some((e) => e[0] === 'TEXT' && e[2] === 'Ø10')).toBe(true);
    expect(ents.filter((e) => e[0] === 'LINE' && e[1] === 'HIDDEN')).toHaveLength(1);
  });
});

describe('toSvg', () => {
  it('is well-formed XML at the paper size, one text element per note line', () => {
    const s = sheet(1, 'A3');
    const prims: Prim[] = buildSheet(s, lines, ctx);
    const svg = toSvg(s, prims, true);
    expect(
      svg.startsWith('<svg xmlns="http://www.w3.org/2000/svg" width="420mm" height="297mm" viewBox="0 0 420 297">'),
    ).toBe(true);
    const file = join(dir, 'sheet.svg');
    writeFileSync(file, svg);
    const py = `import sys, xml.etree.ElementTree as E
r = E.parse(sys.argv[1]).getroot()
print('\\n'.join(t.text or '' for t in r.iter('{http://www.w3.org/2000/svg}text')))`;
    const texts = execFileSync('python3', ['-c', py, file], { encoding: 'utf8' }).split('\n');
    expect(texts).toContain('BREAK EDGES');
    expect(texts).toContain('DEBURR Ĩ 漢');
    expect(texts).toContain('Ø10');
    expect(svg).not.toMatch(/stroke="#(?!000|777)/);
  });
});
