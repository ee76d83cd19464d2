// The kinds of document the new-design dialog makes, how its cards show them, and the names new
// documents get.
import type { IconName } from '../../model/actions';
import type { NewPartKind } from '../../model/store';

/** The kinds of new design: the parts the store can ask for, a drawing and an assembly. */
export type NewKind = NewPartKind | 'drawing' | 'assembly';

/** The kinds that open in a tab of their own (a drawing is of the open document). */
export type TabKind = Exclude<NewKind, 'drawing'>;

export const NAME_PREFIX: Readonly<Record<TabKind, string>> = {
  part: 'Part',
  sheet: 'SheetMetal',
  mesh: 'Scan',
  assembly: 'Assembly',
};

/** The kind's prefix with the smallest number from 1 that no name in `taken` has. */
export function firstFreeName(kind: TabKind, taken: readonly string[]): string {
  const names = new Set(taken);
  let i = 1;
  while (names.has(`${NAME_PREFIX[kind]}${i}`)) i++;
  return `${NAME_PREFIX[kind]}${i}`;
}

/** A kind as the new-design dialog shows it. */
export interface KindCard {
  kind: NewKind;
  label: string;
  icon: IconName;
  description: string;
}

export const NEW_KINDS: readonly KindCard[] = [
  {
    kind: 'part',
    label: 'Part Design',
    icon: 'cube',
    description: 'Create sketches and bodies to model a single part to manufacture or use in an assembly.',
  },
  {
    kind: 'sheet',
    label: 'Sheet Metal Part',
    icon: 'sheet',
    description: 'A part made from bent sheet: faces, flanges and bends, with the flat pattern for cutting.',
  },
  {
    kind: 'mesh',
    label: 'Mesh / Scan',
    icon: 'mesh',
    description:
      'Start from a scanned or downloaded mesh (STL / OBJ / PLY): repair it and fit real CAD geometry to it.',
  },
  {
    kind: 'drawing',
    label: 'Drawing',
    icon: 'drawing',
    description: 'A 2D drawing of the part that is open now: views, sections and dimensions, exported as PDF / DXF.',
  },
  {
    kind: 'assembly',
    label: 'Assembly Design',
    icon: 'component',
    description:
      'Parts placed and jointed together: insert saved parts or make new components here, then Rigid, Revolute, ' +
      'Slider ... joints, drive and animate them.',
  },
];
