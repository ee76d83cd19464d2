// The desktop's appearance as the page sees it ("prefers-color-scheme"): whether it asks for a
// light theme, and its changes. The frame's theme and the 3D view's colours both follow it.

const LIGHT_QUERY = '(prefers-color-scheme: light)';

/** True when the system asks for a light appearance. */
export function systemPrefersLight(): boolean {
  return typeof window !== 'undefined' && typeof window.matchMedia === 'function'
    ? window.matchMedia(LIGHT_QUERY).matches
    : false;
}

/** Calls `changed` whenever the system's appearance changes; gives back the removal. */
export function followSystemTheme(changed: () => void): () => void {
  if (typeof window === 'undefined' || typeof window.matchMedia !== 'function') return () => {};
  const query = window.matchMedia(LIGHT_QUERY);
  query.addEventListener('change', changed);
  return () => query.removeEventListener('change', changed);
}
