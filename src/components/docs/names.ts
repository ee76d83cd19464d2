// The kinds of document the new-design dialog makes and the names new documents get.

export type NewKind = 'part' | 'sheet' | 'mesh' | 'drawing' | 'assembly';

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
