// How a step counts what is picked: one table of units with their singular and plural, so a
// count of one reads "1 body" and never a plural with its last letter cut off.

export const COUNT_UNITS = {
  selected: ['selected', 'selected'],
  curves: ['curve', 'curves'],
  sections: ['section', 'sections'],
  bodies: ['body', 'bodies'],
  placed: ['placed', 'placed'],
  points: ['point', 'points'],
  '3D sketch': ['3D sketch', '3D sketches'],
} as const satisfies Record<string, readonly [string, string]>;

export type CountUnit = keyof typeof COUNT_UNITS;

/** "1 curve", "2 curves", "0 selected". */
export function countText(count: number, unit: CountUnit = 'selected'): string {
  const [one, many] = COUNT_UNITS[unit];
  return `${count} ${count === 1 ? one : many}`;
}
