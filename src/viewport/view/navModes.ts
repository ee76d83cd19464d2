// The navigation bar's modes: the left button pans, zooms or orbits while one is on.
export type NavModeId = 'pan' | 'zoom' | 'orbit';

/** [mode, button label, icon, verb in the pill, cursor] */
export const NAV_MODES: readonly (readonly [NavModeId, string, 'pan' | 'zoom' | 'orbit', string, string])[] = [
  ['pan', 'Pan', 'pan', 'pan', 'move'],
  ['zoom', 'Zoom', 'zoom', 'zoom', 'zoom-in'],
  ['orbit', 'Free Orbit', 'orbit', 'orbit', 'grab'],
];

export function navModeRow(mode: NavModeId) {
  return NAV_MODES.find((m) => m[0] === mode)!;
}

/** The pill's text while a mode is on. */
export function navPillText(mode: NavModeId): string {
  const [, label, , verb] = navModeRow(mode);
  return `${label}  ·  drag to ${verb} · a click still selects`;
}
