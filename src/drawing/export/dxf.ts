// The sheet as DXF R12 (ASCII, millimetres, y up): one LINE per polyline segment and one TEXT per
// text line. Characters beyond ASCII are written as \U+XXXX, which R12 readers decode whatever
// the drawing's code page.
import { LINE_PITCH, textLines, type Prim } from './prims';

/** A coordinate as the writers give it: four decimals. */
export const n4 = (v: number) => v.toFixed(4);

/** A layer of an R12 file: its name, colour number and line type. */
export interface DxfLayer {
  name: string;
  color: number;
  linetype: string;
}

/** A line type of an R12 file: dash lengths in mm, gaps negative, a dot 0. */
export interface DxfLinetype {
  name: string;
  description: string;
  pattern: readonly number[];
}

/** The solid line type every layer may name without defining it elsewhere. */
export const CONTINUOUS: DxfLinetype = { name: 'CONTINUOUS', description: 'Solid line', pattern: [] };

/**
 * The opening of an R12 file up to its ENTITIES section: the version and millimetres in the
 * header, then the line types and layers the entities name, so that strict readers find them
 * defined rather than repair the file.
 */
export function r12Opening(layers: readonly DxfLayer[], linetypes: readonly DxfLinetype[]): string[] {
  const o = ['0', 'SECTION', '2', 'HEADER', '9', '$ACADVER', '1', 'AC1009', '9', '$INSUNITS', '70', '4', '0', 'ENDSEC'];
  o.push('0', 'SECTION', '2', 'TABLES');
  o.push('0', 'TABLE', '2', 'LTYPE', '70', String(linetypes.length));
  for (const t of linetypes) {
    const total = t.pattern.reduce((sum, d) => sum + Math.abs(d), 0);
    o.push('0', 'LTYPE', '2', t.name, '70', '0', '3', dxfText(t.description), '72', '65');
    o.push('73', String(t.pattern.length), '40', n4(total), ...t.pattern.flatMap((d) => ['49', n4(d)]));
  }
  o.push('0', 'ENDTAB');
  o.push('0', 'TABLE', '2', 'LAYER', '70', String(layers.length));
  for (const l of layers) o.push('0', 'LAYER', '2', l.name, '70', '0', '62', String(l.color), '6', l.linetype);
  o.push('0', 'ENDTAB', '0', 'ENDSEC');
  o.push('0', 'SECTION', '2', 'ENTITIES');
  return o;
}

/** The close of the ENTITIES section and of the file. */
export const R12_CLOSE: readonly string[] = ['0', 'ENDSEC', '0', 'EOF'];

/** A text value as R12 stores it: ASCII, everything else as \U+XXXX. */
export function dxfText(s: string): string {
  let out = '';
  for (const ch of s) {
    const c = ch.codePointAt(0)!;
    out += c >= 32 && c < 127 ? ch : c < 32 ? ' ' : `\\U+${c.toString(16).toUpperCase().padStart(4, '0')}`;
  }
  return out;
}

export function toDxf(prims: readonly Prim[], height: number): string {
  const o = [
    '0',
    'SECTION',
    '2',
    'HEADER',
    '9',
    '$INSUNITS',
    '70',
    '4',
    '0',
    'ENDSEC',
    '0',
    'SECTION',
    '2',
    'ENTITIES',
  ];
  for (const p of prims) {
    if (p.t === 'pl') {
      const pts = p.closed && p.pts.length ? [...p.pts, p.pts[0]] : p.pts;
      for (let i = 0; i + 1 < pts.length; i++) {
        const [a, b] = [pts[i], pts[i + 1]];
        o.push('0', 'LINE', '8', p.layer, '10', n4(a[0]), '20', n4(height - a[1]), '30', '0');
        o.push('11', n4(b[0]), '21', n4(height - b[1]), '31', '0');
      }
      continue;
    }
    const align = p.anchor === 'middle' ? '1' : p.anchor === 'end' ? '2' : '0';
    textLines(p).forEach((line, i) => {
      const x = n4(p.x);
      const y = n4(height - (p.y + i * p.s * LINE_PITCH));
      o.push('0', 'TEXT', '8', p.layer, '10', x, '20', y, '30', '0', '40', p.s.toFixed(3), '1', dxfText(line));
      o.push('72', align, '11', x, '21', y, '31', '0');
    });
  }
  o.push('0', 'ENDSEC', '0', 'EOF');
  return o.join('\n');
}
