// The library of body appearances and how a document's appearance map is read: which preset a body
// wears, how maps of older files (keyed by body index) move onto body keys, and the CSS that paints
// a preset's swatch. Pure data and functions, free of three.js, so the 3D view, the panels and the
// rebuild client share one table; the materials made from it live beside it in `materials`.

export type AppearanceGroup = 'Metal' | 'Plastic' | 'Other';

export interface Appearance {
  id: string;
  name: string;
  group: AppearanceGroup;
  /** 24-bit sRGB */
  color: number;
  metalness: number;
  roughness: number;
  clearcoat?: number;
  /** set only on see-through presets */
  transmission?: number;
  ior?: number;
}

type Row = [
  string,
  string,
  AppearanceGroup,
  number,
  number,
  number,
  { clearcoat?: number; transmission?: number; ior?: number }?,
];

// id, name, group, colour, metalness, roughness, extras; the first is the default
const ROWS: Row[] = [
  ['default', 'Default (grey)', 'Other', 0x9aa3b5, 0.15, 0.55],
  ['steel', 'Steel - polished', 'Metal', 0xc8ccd2, 1, 0.18],
  ['steelBrushed', 'Steel - brushed', 'Metal', 0xb4b8be, 1, 0.38],
  ['stainless', 'Stainless - satin', 'Metal', 0xd3d5d8, 1, 0.28],
  ['chrome', 'Chrome', 'Metal', 0xf4f6f8, 1, 0.04],
  ['alu', 'Aluminium - machined', 'Metal', 0xdadde2, 1, 0.3],
  ['aluBlack', 'Aluminium - black anodized', 'Metal', 0x1c1c20, 0.9, 0.35],
  ['aluBlue', 'Aluminium - blue anodized', 'Metal', 0x1f4fa8, 0.85, 0.32],
  ['aluRed', 'Aluminium - red anodized', 'Metal', 0xa31f2a, 0.85, 0.32],
  ['aluViolet', 'Aluminium - Vimrek violet', 'Metal', 0x5a47d8, 0.85, 0.3],
  ['brass', 'Brass', 'Metal', 0xe0b45c, 1, 0.22],
  ['copper', 'Copper', 'Metal', 0xe0875a, 1, 0.25],
  ['gold', 'Gold', 'Metal', 0xffcf6a, 1, 0.12],
  ['plasticWhite', 'Plastic - glossy white', 'Plastic', 0xf0f0f0, 0, 0.25, { clearcoat: 0.6 }],
  ['plasticBlack', 'Plastic - matte black', 'Plastic', 0x151517, 0, 0.6],
  ['plasticRed', 'Plastic - red', 'Plastic', 0xd42a2a, 0, 0.35, { clearcoat: 0.4 }],
  ['plasticBlue', 'Plastic - blue', 'Plastic', 0x2266dd, 0, 0.35, { clearcoat: 0.4 }],
  ['plasticYellow', 'Plastic - yellow', 'Plastic', 0xf2c218, 0, 0.4],
  ['plasticOrange', 'Plastic - orange', 'Plastic', 0xff7a1a, 0, 0.4],
  ['plasticViolet', 'Plastic - Vimrek violet', 'Plastic', 0x6e5bf4, 0, 0.3, { clearcoat: 0.5 }],
  ['pla', '3D print - PLA grey', 'Plastic', 0x8a8d94, 0, 0.55],
  ['rubber', 'Rubber', 'Other', 0x1a1a1a, 0, 0.9],
  ['glass', 'Glass - clear', 'Other', 0xffffff, 0, 0.02, { transmission: 1, ior: 1.5 }],
  ['acrylic', 'Acrylic - clear (see-through)', 'Other', 0xcfe2ff, 0, 0.03, { transmission: 1, ior: 1.49 }],
  ['glassSmoke', 'Glass - smoked', 'Other', 0x5a5f66, 0, 0.05, { transmission: 0.9, ior: 1.5 }],
  ['ceramic', 'Ceramic - white', 'Other', 0xf7f5f0, 0, 0.15, { clearcoat: 1 }],
];

/** Every appearance preset, in the order the panel lists them; the first is the default. */
export const APPEARANCES: readonly Appearance[] = ROWS.map(([id, name, group, color, metalness, roughness, extra]) => ({
  id,
  name,
  group,
  color,
  metalness,
  roughness,
  ...extra,
}));

const BY_ID = new Map(APPEARANCES.map((a) => [a.id, a]));

/** The preset with this id; an unknown or missing id draws as the default. */
export function appearance(id: string | null | undefined): Appearance {
  return (id != null && BY_ID.get(id)) || APPEARANCES[0];
}

/** What the service says about a body that the appearance map needs. */
export interface KeyedBody {
  key?: string;
}

/** The map of a document: body key (or, in older files, body index in decimal) to appearance id. */
export type Looks = Readonly<Record<string, string>>;

const INDEX_KEY = /^\d+$/;

/**
 * The appearance id of the body at `index`: the entry under its key, else the one under its index
 * (a file from before bodies had keys, not yet moved onto them).
 */
export function bodyLook(looks: Looks, bodies: readonly KeyedBody[], index: number): string | undefined {
  const key = bodies[index]?.key;
  if (key !== undefined && Object.hasOwn(looks, key)) return looks[key];
  return Object.hasOwn(looks, String(index)) ? looks[String(index)] : undefined;
}

/**
 * Moves index-keyed entries onto the keys of their bodies. Answers null when there is nothing to
 * move or it cannot be done safely: when some body has no key, or some index has no body in this
 * result (a feature failed after the file was opened, and the body will come back). Dropping such
 * an entry would lose the user's choice for good, so the whole move waits for a complete result.
 * An entry already under the body's key wins over the index entry for the same body.
 */
export function migrateLooks(looks: Looks, bodies: readonly KeyedBody[]): Record<string, string> | null {
  const indexKeys = Object.keys(looks).filter((k) => INDEX_KEY.test(k));
  if (indexKeys.length === 0) return null;
  if (bodies.some((b) => b.key === undefined)) return null;
  if (indexKeys.some((k) => Number(k) >= bodies.length)) return null;
  const moved: Record<string, string> = {};
  for (const [k, id] of Object.entries(looks)) if (!INDEX_KEY.test(k)) moved[k] = id;
  indexKeys.sort((a, b) => Number(a) - Number(b));
  for (const k of indexKeys) {
    const key = bodies[Number(k)].key as string;
    if (!Object.hasOwn(moved, key)) moved[key] = looks[k];
  }
  return moved;
}

const hex = (color: number) => `#${color.toString(16).padStart(6, '0')}`;

/** Whether light passes through the preset. */
export const seeThrough = (a: Appearance): boolean => a.transmission !== undefined;

/** The CSS background of a preset's swatch: glassy, shiny metal, or a soft lit ball. */
export function swatchCss(a: Appearance): string {
  const c = hex(a.color);
  if (seeThrough(a)) return `linear-gradient(135deg, ${c}55, #ffffff22)`;
  if (a.metalness > 0.5) return `radial-gradient(circle at 30% 25%, #ffffff, ${c} 45%, #00000088 120%)`;
  return `radial-gradient(circle at 30% 25%, #ffffffaa, ${c} 40%, ${c})`;
}
