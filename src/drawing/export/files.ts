// The file actions of the drawing tab: PDF, DXF and SVG through the native save dialog. Each
// failure shows "Export failed: " and the reason.
import { hasKernel, saveBase64, saveText } from '../../kernel/api';
import { save as saveDialog } from '../../kernel/dialogs';
import { useStore } from '../../model/store';
import type { DrawingSheet } from '../../model/types';
import { sheetSize } from '../geom';
import { activeSheet, useDrawing } from '../store';
import { toDxf } from './dxf';
import type { PdfFonts } from './pdf';
import { buildSheet } from './sheet';
import { toSvg } from './svg';

const toast = (text: string, level?: 'info' | 'error') => useStore.getState().toast(text, level);

function bytesToBase64(bytes: Uint8Array): string {
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(s);
}

let fonts: Promise<PdfFonts> | null = null;

/** The PDF fonts, fetched once from the page's own font files. */
export function loadPdfFonts(): Promise<PdfFonts> {
  const one = async (url: string) => {
    const r = await fetch(url);
    if (!r.ok) throw new Error(`the font ${url} could not be read`);
    return bytesToBase64(new Uint8Array(await r.arrayBuffer()));
  };
  fonts ??= Promise.all([one('/fonts/DejaVuSans.ttf'), one('/fonts/DejaVuSans-Bold.ttf')]).then(([regular, bold]) => ({
    regular,
    bold,
  }));
  fonts.catch(() => (fonts = null));
  return fonts;
}

async function ask(sheet: DrawingSheet, ext: string, name: string): Promise<string | null> {
  const stem = sheet.title.partNo.trim() || 'drawing';
  return saveDialog({ defaultPath: `${stem}.${ext}`, filters: [{ name, extensions: [ext] }] });
}

async function exportWith(ext: string, label: string, write: (sheet: DrawingSheet, path: string) => Promise<string>) {
  const sheet = activeSheet();
  if (!sheet) return;
  if (!hasKernel()) return toast('Saving files needs the desktop app', 'error');
  try {
    const path = await ask(sheet, ext, label);
    if (!path) return;
    toast(await write(sheet, path));
  } catch (e) {
    toast(`Export failed: ${e instanceof Error ? e.message : String(e)}`, 'error');
  }
}

/** Every sheet as a page; views never projected are projected first, sheet by sheet. */
export const exportPdfFile = (refresh: (ids: string[], sheet: DrawingSheet) => Promise<void>) =>
  exportWith('pdf', 'PDF', async (_sheet, path) => {
    for (const sheet of useDrawing.getState().sheets) {
      const missing = sheet.views.filter((v) => !useDrawing.getState().lines[v.id]).map((v) => v.id);
      if (missing.length) await refresh(missing, sheet);
    }
    const { sheets, lines } = useDrawing.getState();
    const pages = sheets.map((sheet) => ({ sheet, prims: buildSheet(sheet, lines) }));
    // the PDF writer is a large library that only this export uses: it loads on the first one
    const [{ toPdf }, pdfFonts] = await Promise.all([import('./pdf'), loadPdfFonts()]);
    await saveBase64(path, bytesToBase64(toPdf(pages, pdfFonts)));
    return pages.length === 1 ? 'PDF saved' : `PDF saved (${pages.length} pages)`;
  });

export const exportDxfFile = () =>
  exportWith('dxf', 'DXF', async (sheet, path) => {
    await saveText(path, toDxf(buildSheet(sheet, useDrawing.getState().lines), sheetSize(sheet)[1]));
    return 'DXF saved';
  });

export const exportSvgFile = () =>
  exportWith('svg', 'SVG', async (sheet, path) => {
    await saveText(path, toSvg(sheet, buildSheet(sheet, useDrawing.getState().lines), true));
    return 'SVG saved';
  });
