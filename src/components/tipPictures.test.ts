// The tooltip pictures among the static assets: exactly the files the picture maker's example table
// makes, each one a 300 × 200 JPEG, each named by the tooltip picture table; every key of that
// table is either made or named by the maker as one it cannot make in this build.
import { readdirSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { HIDEABLE_TYPES } from '../model/types/features';
import { TIP_IMAGES, tipPictureFiles } from '../widgets/tips/tipImages';

const dir = resolve(__dirname, '../../public/tips');
const examplesModule: string = resolve(__dirname, '../../scripts/tips/examples.mjs');

/** Width and height from a JPEG's baseline or progressive frame header, or null when there is none. */
function jpegSize(bytes: Buffer): { width: number; height: number } | null {
  if (bytes[0] !== 0xff || bytes[1] !== 0xd8) return null;
  let at = 2;
  while (at + 9 < bytes.length) {
    if (bytes[at] !== 0xff) return null;
    const marker = bytes[at + 1];
    const length = bytes.readUInt16BE(at + 2);
    if (marker === 0xc0 || marker === 0xc2) {
      return { height: bytes.readUInt16BE(at + 5), width: bytes.readUInt16BE(at + 7) };
    }
    at += 2 + length;
  }
  return null;
}

describe('tooltip pictures', () => {
  it('are the example table’s files, 300 × 200 JPEGs named by the picture table', async () => {
    const { EXAMPLES, NOT_MADE } = (await import(examplesModule)) as {
      EXAMPLES: Record<string, { a?: unknown; b?: unknown }>;
      NOT_MADE: Record<string, string>;
    };
    const accounted = [...Object.keys(EXAMPLES), ...Object.keys(NOT_MADE)];
    expect(accounted.sort()).toEqual(Object.keys(TIP_IMAGES).sort());
    const expected: string[] = [];
    for (const [key, example] of Object.entries(EXAMPLES)) {
      const files = tipPictureFiles(key);
      expect(files.length, key).toBeGreaterThan(0);
      expect(
        files.some((f) => f.endsWith('-a.jpg')),
        key,
      ).toBe(example.a !== undefined);
      expect(example.b, key).toBeDefined();
      expected.push(...files);
    }
    const present = readdirSync(dir);
    expect(present.sort()).toEqual(expected.sort());
    const named = new Set(Object.keys(TIP_IMAGES).flatMap(tipPictureFiles));
    for (const file of present) {
      expect(named.has(file), file).toBe(true);
      expect(jpegSize(readFileSync(resolve(dir, file))), file).toEqual({ width: 300, height: 200 });
    }
    const missing = Object.keys(NOT_MADE).flatMap(tipPictureFiles);
    expect(present.length + missing.length).toBe(140);
    console.log(`${present.length} of ${named.size} tooltip pictures present; not made: ${missing.join(', ')}`);
  });

  // The solid tools' pictures show a part in grey: the before picture holds a body the tool then
  // works on, and the after picture is the same document with the tool's features added.
  it('show a part before each solid tool and keep it after', async () => {
    type Feature = { id: string; type: string };
    const { BODY_EXAMPLES } = (await import(examplesModule)) as {
      BODY_EXAMPLES: Record<string, { a: Feature[]; b: Feature[] }>;
    };
    const buildsNothing = new Set<string>(HIDEABLE_TYPES);
    for (const [key, { a, b }] of Object.entries(BODY_EXAMPLES)) {
      expect(
        a.filter((f) => !buildsNothing.has(f.type)).map((f) => f.type),
        key,
      ).not.toEqual([]);
      expect(
        b.slice(0, a.length).map((f) => f.id),
        key,
      ).toEqual(a.map((f) => f.id));
      expect(b.length, key).toBeGreaterThan(a.length);
    }
  });

  it('reads the frame size of a JPEG and refuses other files', () => {
    const sof = Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0, 4, 0, 0, 0xff, 0xc2, 0, 11, 8, 0, 200, 1, 44, 3, 0, 0, 0]);
    expect(jpegSize(sof)).toEqual({ width: 300, height: 200 });
    expect(jpegSize(Buffer.from('\x89PNG\r\n\x1a\n0000000000'))).toBeNull();
  });
});
