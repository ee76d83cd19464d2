// The workbench's icons: one named drawing each on a 24 × 24 grid, stroked in the current text
// colour (1.6 wide, round caps and joins, no fill), drawn `size` pixels square. The names are the
// registry's icon names, the form environment's among them. An unknown name draws "more", so a
// missing drawing shows as a placeholder rather than as nothing.
import type { ReactNode } from 'react';
import type { IconName } from '../model/actions';
import { ICONS, type Drawing } from './icons';

const drawings: ReadonlyMap<string, Drawing> = new Map(Object.entries(ICONS));

/** The drawing of a name, or of "more" for a name without one. */
export function drawingOf(name: string): Drawing {
  return drawings.get(name) ?? ICONS.more;
}

export function hasIcon(name: string): boolean {
  return drawings.has(name);
}

export function Icon({ name, size = 18 }: { name: IconName | string; size?: number }): ReactNode {
  return (
    <svg
      className="icon"
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.6}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      data-icon={hasIcon(name) ? name : 'more'}
    >
      {drawingOf(name)}
    </svg>
  );
}
