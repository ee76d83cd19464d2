// Part materials and their densities, which turn a body's volume into the mass shown in the
// properties panel, the drawing title block and assembly parts lists.

/** [name, density in g/cm³], in the order offered to the user. */
export const MATERIALS: readonly (readonly [string, number])[] = [
  ['Steel S235', 7.85],
  ['Stainless 304', 8.0],
  ['Aluminium 6061', 2.7],
  ['Brass', 8.5],
  ['Copper', 8.96],
  ['ABS', 1.04],
  ['PLA', 1.24],
  ['PETG', 1.27],
  ['Nylon PA12', 1.01],
  ['Wood (oak)', 0.75],
];

export const DEFAULT_MATERIAL = 'Steel S235';

/** Density in g/cm³; a name the table lacks, or none, counts as the default material. */
export function density(name?: string | null): number {
  const row = MATERIALS.find((m) => m[0] === name) ?? MATERIALS.find((m) => m[0] === DEFAULT_MATERIAL)!;
  return row[1];
}

/**
 * Mass in grams of `volume` mm³. A volume the rebuild could not compute arrives as null (or not
 * finite) and means "not known": the answer is then null, never a mass of 0.
 */
export function massOf(volume: number | null | undefined, material?: string | null): number | null {
  if (typeof volume !== 'number' || !Number.isFinite(volume)) return null;
  return (volume / 1000) * density(material);
}
