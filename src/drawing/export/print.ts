// Printing the shown sheet at 1:1. The sheet's print SVG goes into a host element that alone is
// printed, on a page of the sheet's size without margins. The rules are a constructed style sheet:
// the page's content-security policy drops the text of style elements, but not the style sheet
// object model. The desktop program's web view lays printed pages out on the print dialog's paper
// and ignores the CSS page size, so there the program's own print dialog gets the paper size; a
// browser prints with its own dialog. Either way the SVG is as wide as the page box, which puts
// the sheet's millimetres on paper exactly (the desktop web view prints CSS millimetres 96/90 too
// large, so a width in mm would not).
import { request, servedByBrowserFrontEnd, hasKernel } from '../../kernel/bridge';
import { useStore } from '../../model/store';
import { sheetSize } from '../geom';
import { activeSheet, useDrawing } from '../store';
import { buildSheet } from './sheet';
import { toSvg } from './svg';

/** The print rules of a W × H mm sheet. */
export function printRules(W: number, H: number): string {
  return (
    `@page { size: ${W}mm ${H}mm; margin: 0; } #print-host { display: none; } ` +
    `@media print { html, body { margin: 0 !important; padding: 0 !important; background: #fff !important; } ` +
    `body > *:not(#print-host) { display: none !important; } ` +
    `#print-host { display: block !important; } #print-host svg { display: block; width: 100%; height: auto; } }`
  );
}

const wait = (ms: number) => new Promise((done) => setTimeout(done, ms));

/** The desktop program prints through its own dialog; a browser through window.print(). */
async function openPrintDialog(W: number, H: number): Promise<void> {
  if (hasKernel() && !servedByBrowserFrontEnd()) await request('/dialog/print', { width: W, height: H });
  else window.print();
}

let shown: { host: HTMLElement; rules: CSSStyleSheet } | null = null;

function takeDown(): void {
  if (!shown) return;
  const { host, rules } = shown;
  host.remove();
  document.adoptedStyleSheets = document.adoptedStyleSheets.filter((s) => s !== rules);
  shown = null;
}

/** Prints the shown sheet; its elements leave the page 500 ms after the dialog returned. */
export async function printSheet(): Promise<void> {
  const sheet = activeSheet();
  if (!sheet) return;
  const [W, H] = sheetSize(sheet);
  takeDown();
  const host = document.createElement('div');
  host.id = 'print-host';
  host.innerHTML = toSvg(sheet, buildSheet(sheet, useDrawing.getState().lines), true);
  const rules = new CSSStyleSheet();
  rules.replaceSync(printRules(W, H));
  document.adoptedStyleSheets = [...document.adoptedStyleSheets, rules];
  document.body.appendChild(host);
  shown = { host, rules };
  await wait(50);
  try {
    await openPrintDialog(W, H);
  } catch (e) {
    useStore.getState().toast(`Print failed: ${e instanceof Error ? e.message : String(e)}`, 'error');
  }
  await wait(500);
  if (shown?.host === host) takeDown();
}
