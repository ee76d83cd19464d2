// Script of the splash window: the status line, the progress fill and the version label.
declare const __APP_VERSION__: string;

declare global {
  interface Window {
    setStatus?: (text: string, pct: number) => void;
  }
}

const status = document.getElementById('status');
const fill = document.getElementById('fill');
const version = document.getElementById('version');

if (version) version.textContent = `v${__APP_VERSION__} · OpenCASCADE`;

window.setStatus = (text: string, pct: number) => {
  if (status) status.textContent = text;
  const clamped = Math.min(100, Math.max(0, Number.isFinite(pct) ? pct : 0));
  if (fill) fill.style.width = `${clamped}%`;
};

window.setStatus('Loading interface…', 0);

export {};
