// The sheet as SVG: on screen in the user's paper colours, for print and SVG export in black on
// white. Texts with line breaks are written one element per line.
import type { PaperTheme } from '../../model/options';
import type { DrawingSheet } from '../../model/types';
import { sheetSize } from '../geom';
import { LINE_PITCH, textLines, type Prim } from './prims';
import { PAPER_THEMES, paperLook } from './themes';

const esc = (s: string) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;');
export const SHEET_FONT = 'DejaVu Sans, Helvetica, Arial, sans-serif';

export function toSvg(
  sheet: DrawingSheet,
  prims: readonly Prim[],
  forPrint = false,
  theme: PaperTheme = 'auto',
): string {
  const [W, H] = sheetSize(sheet);
  const look = forPrint ? PAPER_THEMES.white : paperLook(theme);
  const strokeOf = (p: Prim): string => {
    if (forPrint) return p.layer === 'TANGENT' && p.color ? '#777' : '#000';
    if (p.color) return p.color;
    if (p.t === 'text') return p.layer === 'DIM' ? look.dim : look.ink;
    const byLayer: Partial<Record<Prim['layer'], string>> = {
      HIDDEN: look.hidden,
      DIM: look.dim,
      HATCH: look.hatch,
      CUT: look.cut,
      BEND: look.cut,
    };
    return byLayer[p.layer] ?? look.ink;
  };
  const out = [
    `<svg xmlns="http://www.w3.org/2000/svg" width="${W}mm" height="${H}mm" viewBox="0 0 ${W} ${H}">`,
    `<rect width="${W}" height="${H}" fill="${look.bg}"/>`,
  ];
  for (const p of prims) {
    const color = strokeOf(p);
    if (p.t === 'pl') {
      const tag = p.closed ? 'polygon' : 'polyline';
      const pts = p.pts.map(([x, y]) => `${x.toFixed(3)},${y.toFixed(3)}`).join(' ');
      const fill = p.closed && p.layer === 'DIM' ? color : 'none';
      const dash = p.dash ? ` stroke-dasharray="${p.dash.join(' ')}"` : '';
      out.push(
        `<${tag} points="${pts}" fill="${fill}" stroke="${color}" stroke-width="${p.w}"${dash} stroke-linecap="round" stroke-linejoin="round"/>`,
      );
    } else {
      const weight = p.bold ? ' font-weight="700"' : '';
      textLines(p).forEach((line, i) => {
        const y = p.y + i * p.s * LINE_PITCH;
        out.push(
          `<text x="${p.x.toFixed(2)}" y="${y.toFixed(2)}" font-size="${p.s}" font-family="${SHEET_FONT}"${weight} fill="${color}" text-anchor="${p.anchor ?? 'start'}">${esc(line)}</text>`,
        );
      });
    }
  }
  out.push('</svg>');
  return out.join('');
}
