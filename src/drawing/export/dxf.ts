// The sheet as DXF R12 (ASCII, millimetres, y up): one LINE per polyline segment and one TEXT per
// text line. Characters beyond ASCII are written as \U+XXXX, which R12 readers decode whatever
// the drawing's code page.
import { LINE_PITCH, textLines, type Prim } from './prims';

const n4 = (v: number) => v.toFixed(4);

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
