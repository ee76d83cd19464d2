// The sheets as PDF, one page of W × H mm per sheet, vector, with DejaVu Sans (regular and bold)
// embedded as subsets so every character the screen shows prints and anchored texts use the
// font's real widths. A character the font lacks prints as its missing-glyph box.
import { jsPDF } from 'jspdf';
import type { DrawingSheet } from '../../model/types';
import { sheetSize } from '../geom';
import { LINE_PITCH, textLines, type Prim } from './prims';

/** The two font files, base64. */
export interface PdfFonts {
  regular: string;
  bold: string;
}

const PT = 72 / 25.4;

function addFonts(doc: jsPDF, fonts: PdfFonts): void {
  doc.addFileToVFS('DejaVuSans.ttf', fonts.regular);
  doc.addFont('DejaVuSans.ttf', 'DejaVuSans', 'normal', undefined, 'Identity-H');
  doc.addFileToVFS('DejaVuSans-Bold.ttf', fonts.bold);
  doc.addFont('DejaVuSans-Bold.ttf', 'DejaVuSans', 'bold', undefined, 'Identity-H');
}

function drawPoly(doc: jsPDF, p: Extract<Prim, { t: 'pl' }>): void {
  if (p.pts.length < 2) return;
  const grey = p.layer === 'TANGENT' ? 0.5 : 0;
  const g = Math.round(grey * 255);
  doc.setDrawColor(g, g, g);
  doc.setFillColor(g, g, g);
  doc.setLineWidth(p.w);
  doc.setLineDashPattern(p.dash ?? [], 0);
  doc.moveTo(p.pts[0][0], p.pts[0][1]);
  for (const [x, y] of p.pts.slice(1)) doc.lineTo(x, y);
  if (p.closed) doc.close();
  if (p.closed && p.layer === 'DIM') doc.fillStroke();
  else doc.stroke();
}

function drawText(doc: jsPDF, p: Extract<Prim, { t: 'text' }>): void {
  doc.setFont('DejaVuSans', p.bold ? 'bold' : 'normal');
  doc.setFontSize(p.s * PT);
  doc.setTextColor(0, 0, 0);
  const align = p.anchor === 'middle' ? 'center' : p.anchor === 'end' ? 'right' : 'left';
  textLines(p).forEach((line, i) => {
    if (line) doc.text(line, p.x, p.y + i * p.s * LINE_PITCH, { align, baseline: 'alphabetic' });
  });
}

/** PDF bytes, one page per entry. */
export function toPdf(pages: readonly { sheet: DrawingSheet; prims: readonly Prim[] }[], fonts: PdfFonts): Uint8Array {
  const size = (s: DrawingSheet) => sheetSize(s);
  const first = pages[0] ? size(pages[0].sheet) : [420, 297];
  const doc = new jsPDF({
    unit: 'mm',
    format: first,
    orientation: first[0] > first[1] ? 'landscape' : 'portrait',
    compress: true,
  });
  addFonts(doc, fonts);
  pages.forEach(({ sheet, prims }, i) => {
    const [W, H] = size(sheet);
    if (i > 0) doc.addPage([W, H], W > H ? 'landscape' : 'portrait');
    doc.setLineCap('round');
    doc.setLineJoin('round');
    for (const p of prims) {
      if (p.t === 'pl') drawPoly(doc, p);
      else drawText(doc, p);
    }
  });
  return new Uint8Array(doc.output('arraybuffer'));
}
