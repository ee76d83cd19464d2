// Sketch text: the outlines of a text in DejaVu Sans, flattened into closed polygons in sketch
// coordinates. The font is loaded once from the workbench's assets and read when a text first
// needs it (the font reader and the reading are too large a cost for a start-up that shows no
// text); until it has loaded, or when it could not be loaded or read, a text has no outline.
import type { Font, Glyph, KernLookup } from 'opentype.js';
import type { V2 } from '../types';

/** Where the workbench serves the font. */
export const FONT_URL = '/fonts/DejaVuSans.ttf';
/** Cap height of the font as a share of its em. */
const CAP_HEIGHT = 0.73;
/** Points added per quadratic or cubic curve piece. */
const CURVE_STEPS = 8;
const CLEAN = 1e-4;

/** The font file and its reader, once both have loaded. */
let installed: { bytes: ArrayBuffer; parse: (bytes: ArrayBuffer) => Font } | null = null;
/** The font as read from `installed`, on first need. */
let font: Font | null = null;
let kernLookups: KernLookup[] = [];
let loading: Promise<void> | null = null;

/** Installs the font from its file's bytes, with the font reader; the bytes are read on first need. */
export async function installFont(bytes: ArrayBuffer): Promise<void> {
  const { parse } = await import('opentype.js');
  installed = { bytes, parse };
  font = null;
}

/** The installed font, read now if it was not yet; null when none is installed or it cannot be read. */
function readFont(): Font | null {
  if (font || !installed) return font;
  try {
    const f = installed.parse(installed.bytes);
    kernLookups = f.position.getKerningTables('latn') ?? [];
    font = f;
  } catch (e) {
    installed = null;
    console.warn('font load failed', e);
  }
  return font;
}

/** Loads the font asset once; a failure leaves text without outlines (a console warning says so). */
export function loadFont(): Promise<void> {
  loading ??= fetch(FONT_URL)
    .then((r) => {
      if (!r.ok) throw new Error(`HTTP ${r.status}`);
      return r.arrayBuffer();
    })
    .then(installFont)
    .catch((e: unknown) => console.warn('font load failed', e));
  return loading;
}

export function fontReady(): boolean {
  return installed !== null;
}

/** Kerning between two glyphs in font units: the font's kerning table, else its positioning rules. */
function kerning(f: Font, left: Glyph, right: Glyph): number {
  const pair = f.kerningPairs[`${left.index},${right.index}`];
  if (pair !== undefined) return pair;
  return kernLookups.length > 0 ? f.position.getKerningValue(kernLookups, left.index, right.index) : 0;
}

/**
 * The closed outline polygons of `text` with cap height `size`, the left end of its baseline at
 * `anchor`. Characters are laid out one by one (no glyph substitution), kerned pair by pair.
 */
export function textContours(text: string, size: number, anchor: V2): V2[][] {
  if (text.length === 0) return [];
  const f = readFont();
  if (!f) return [];
  const em = size / CAP_HEIGHT;
  const k = em / f.unitsPerEm;
  const contours: V2[][] = [];
  let cur: V2[] = [];
  const end = (): void => {
    if (cur.length > 2) contours.push(cur);
    cur = [];
  };
  const put = (x: number, y: number): void => {
    cur.push([anchor[0] + x, anchor[1] - y]);
  };
  let x = 0;
  let prev: Glyph | null = null;
  for (const ch of text) {
    const g = f.charToGlyph(ch);
    if (prev) x += kerning(f, prev, g) * k;
    let px = 0;
    let py = 0;
    for (const c of g.getPath(x, 0, em).commands) {
      switch (c.type) {
        case 'M':
          end();
          [px, py] = [c.x!, c.y!];
          put(px, py);
          break;
        case 'L':
          [px, py] = [c.x!, c.y!];
          put(px, py);
          break;
        case 'Q':
          for (let j = 1; j <= CURVE_STEPS; j++) {
            const t = j / CURVE_STEPS;
            const u = 1 - t;
            put(u * u * px + 2 * u * t * c.x1! + t * t * c.x!, u * u * py + 2 * u * t * c.y1! + t * t * c.y!);
          }
          [px, py] = [c.x!, c.y!];
          break;
        case 'C':
          for (let j = 1; j <= CURVE_STEPS; j++) {
            const t = j / CURVE_STEPS;
            const u = 1 - t;
            put(
              u * u * u * px + 3 * u * u * t * c.x1! + 3 * u * t * t * c.x2! + t * t * t * c.x!,
              u * u * u * py + 3 * u * u * t * c.y1! + 3 * u * t * t * c.y2! + t * t * t * c.y!,
            );
          }
          [px, py] = [c.x!, c.y!];
          break;
        case 'Z':
          end();
          break;
      }
    }
    x += g.advanceWidth !== undefined ? g.advanceWidth * k : 0.6 * em;
    prev = g;
  }
  end();
  return contours.map(clean);
}

/** Drops points that repeat the previous one, and a last point that repeats the first. */
function clean(c: V2[]): V2[] {
  const out: V2[] = [];
  for (const p of c) {
    const q = out[out.length - 1];
    if (!q || Math.hypot(p[0] - q[0], p[1] - q[1]) >= CLEAN) out.push(p);
  }
  if (out.length > 2) {
    const a = out[0];
    const b = out[out.length - 1];
    if (Math.hypot(a[0] - b[0], a[1] - b[1]) < CLEAN) out.pop();
  }
  return out;
}
