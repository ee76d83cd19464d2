// The flat pattern's drawing numbers and its DXF: the bounds without ±∞, the bend notes, the
// panel's view box and dashes, and the DXF of a real rebuild's pattern, byte for byte against its
// golden file and opened by ezdxf without a repair.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { parseRebuild } from '../../kernel/reply';
import type { FlatPattern } from '../../model/report';
import { bendCount, bendLabel, flatBounds, flatDxfText, panelView, unfoldFailed } from './pattern';

const data = (name: string) => fileURLToPath(new URL(`../../../native/tests/data/rebuild/${name}`, import.meta.url));

/** The reply of a 100 × 50 plate, t 2, with a 90° flange of 20 on its far edge (R 2, K 0.44). */
function flangeReply() {
  const bytes = readFileSync(data('sheet_flange_reply.bin'));
  return parseRebuild(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer);
}

const rect = (w: number, h: number): [number, number][] => [
  [0, 0],
  [w, 0],
  [w, h],
  [0, h],
  [0, 0],
];

describe('the flat pattern of a rebuild', () => {
  it('reads from the reply: 100 × 74.524, one bend 2.262 beyond the plate, UP 90° R2', () => {
    const flat = flangeReply().flat!;
    const b = flatBounds(flat);
    expect(b.x1 - b.x0).toBeCloseTo(100, 3);
    expect(b.y1 - b.y0).toBeCloseTo(50 + 4.524 + 20, 3);
    expect(flat.bends).toHaveLength(1);
    expect(flat.bends[0].a[1]).toBeCloseTo(52.262, 3);
    expect(flat.bends[0].b[1]).toBeCloseTo(52.262, 3);
    expect(bendLabel(flat.bends[0])).toBe('UP 90° R2');
    expect(flat.thickness).toBe(2);
  });

  it('writes the golden DXF, which ezdxf reads without repairing anything', () => {
    const text = flatDxfText(flangeReply().flat!);
    expect(text).toBe(readFileSync(data('sheet_flange_flat.dxf'), 'utf8'));
    const file = join(mkdtempSync(join(tmpdir(), 'flat-dxf-')), 'flat.dxf');
    writeFileSync(file, text);
    const py = `import json, sys
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
audit = doc.audit()
ents = [[e.dxftype(), e.dxf.layer, e.dxf.linetype if e.dxftype() == 'LINE' else '', e.dxf.text if e.dxftype() == 'TEXT' else ''] for e in doc.modelspace()]
print(json.dumps({'version': doc.dxfversion, 'problems': [str(m.message) for m in [*auditor.fixes, *auditor.errors, *audit.fixes, *audit.errors]],
  'layers': sorted(l.dxf.name for l in doc.layers), 'ents': ents, 'units': doc.header.get('$INSUNITS')}))`;
    const read = JSON.parse(execFileSync('/usr/bin/python3', ['-c', py, file], { encoding: 'utf8' })) as {
      version: string;
      problems: string[];
      layers: string[];
      ents: string[][];
      units: number;
    };
    expect(read.version).toBe('AC1009');
    expect(read.problems).toEqual([]);
    expect(read.layers).toEqual(expect.arrayContaining(['BEND', 'BEND_NOTES', 'OUTLINE']));
    expect(read.units).toBe(4);
    expect(read.ents.filter((e) => e[0] === 'LINE' && e[1] === 'OUTLINE').length).toBeGreaterThanOrEqual(4);
    expect(read.ents.filter((e) => e[0] !== 'LINE' || e[1] !== 'OUTLINE')).toEqual([
      ['LINE', 'BEND', 'DASHDOT', ''],
      ['TEXT', 'BEND_NOTES', '', 'UP 90° R2'],
    ]);
  });
});

describe('the DXF layout', () => {
  const flat: FlatPattern = {
    outline: [rect(30, 20).map(([x, y]) => [x + 5, y - 7] as [number, number])],
    bends: [{ a: [5, 3], b: [35, 3], angle: -44.6, radius: 0.5, up: false }],
    thickness: 1.5,
  };

  it('moves the outline to (0, 0), writes four decimals, no closing line and no trailing line feed', () => {
    const text = flatDxfText(flat);
    const lines = text.split('\n');
    expect(lines.length % 2).toBe(0);
    expect(text.endsWith('\n0\nEOF')).toBe(true);
    const firstLine = lines.indexOf('LINE');
    expect(lines.slice(firstLine - 1, firstLine + 19)).toEqual(
      ['0', 'LINE', '8', 'OUTLINE', '62', '7', '10', '0.0000', '20', '0.0000', '30', '0'].concat(
        ['11', '30.0000', '21', '0.0000', '31', '0'],
        ['0', 'LINE'],
      ),
    );
    expect(lines.filter((l) => l === 'LINE')).toHaveLength(4 + 1);
    // the bend, its note 1 above the middle, the degree sign escaped for R12 readers
    expect(text).toContain(
      '0\nLINE\n8\nBEND\n62\n1\n6\nDASHDOT\n10\n0.0000\n20\n10.0000\n30\n0\n11\n30.0000\n21\n10.0000\n31\n0\n',
    );
    expect(text).toContain(
      '0\nTEXT\n8\nBEND_NOTES\n10\n15.0000\n20\n11.0000\n30\n0\n40\n2.5\n1\nDOWN -45\\U+00B0 R0.5\n',
    );
  });

  it('gives no infinite or missing number for an empty outline', () => {
    const empty: FlatPattern = {
      outline: [],
      bends: [{ a: [0, 0], b: [10, 0], angle: 0, radius: 2, up: true }],
      thickness: 2,
    };
    for (const text of [flatDxfText(empty), JSON.stringify(panelView(empty))]) {
      expect(text).not.toMatch(/Infinity|NaN|null/);
    }
    expect(panelView({ outline: [[]], bends: [], thickness: 2 }).viewBox).toBe('-0.08 -0.08 0.16 0.16');
  });
});

describe('the panel drawing', () => {
  it('pads the view box by 8 % of the larger side with y drawn upwards', () => {
    const v = panelView({
      outline: [rect(100, 50).map(([x, y]) => [x + 10, y + 20] as [number, number])],
      bends: [],
      thickness: 2,
    });
    expect(v.viewBox).toBe('2 -78 116 66');
    expect(v.outlineWidth).toBeCloseTo(0.3);
    expect(v.bendWidth).toBeCloseTo(0.2);
    // dashes follow the width, labels the larger side
    expect(v.dash).toBe('2 0.8');
    expect(v.labelSize).toBeCloseTo(3);
    expect(v.labelLift).toBeCloseTo(1);
  });

  it.each([
    // 116 units over 580 px: 5 px a unit, the 3-unit note is 15 px high and stays
    [580, 400, 3],
    // a long pattern in a narrow card: 116 units over 232 px would make it 6 px; it grows to 11 px
    [232, 400, 5.5],
    // the height limits the scale: 66 units over 99 px
    [2000, 99, 11 / 1.5],
  ])('keeps the bend notes at least 11 px high in a drawing %d × %d px', (width, height, size) => {
    const v = panelView({ outline: [rect(100, 50)], bends: [], thickness: 2 }, { width, height });
    expect(v.labelSize).toBeCloseTo(size);
    expect(v.labelLift).toBeCloseTo(size / 3);
  });

  it.each([
    [{ up: true, angle: 90, radius: 2 }, 'UP 90° R2'],
    [{ up: false, angle: 45, radius: 0.5 }, 'DOWN 45° R0.5'],
    [{ up: true, angle: 0, radius: 2 }, 'UP 0° R2'],
    [{ up: true, angle: 179.6, radius: 0.25 }, 'UP 180° R0.25'],
  ])('labels %j as %s', (bend, label) => expect(bendLabel(bend)).toBe(label));

  it('counts bends in the singular only for one', () => {
    expect([0, 1, 2].map(bendCount)).toEqual(['0 bends', '1 bend', '2 bends']);
  });
});

describe('a pattern that did not unfold', () => {
  const face = { id: 'f', name: 'Face', type: 'smFace', suppressed: false } as never;
  it.each([
    ['a built Face without a pattern', [face], { features: [{ id: 'f', ok: true }], bodies: [], meshes: [] }, true],
    ['a failed Face', [face], { features: [{ id: 'f', ok: false }], bodies: [], meshes: [] }, false],
    ['no sheet metal', [], { features: [], bodies: [], meshes: [] }, false],
    [
      'a pattern',
      [face],
      { features: [{ id: 'f', ok: true }], bodies: [], meshes: [], flat: { outline: [], bends: [], thickness: 2 } },
      false,
    ],
    ['no result yet', [face], null, false],
  ])('%s: %s', (_name, features, result, failed) => expect(unfoldFailed(features, result)).toBe(failed));
});
