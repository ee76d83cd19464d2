// Shortcuts: how a key chord is written, which chords a key press stands for, and the scopes
// they are bound in. One key may mean different things in different scopes (R is Revolve in the
// model and Rectangle in a sketch); a press goes to the first live scope that binds it, in the
// order `keyScopes` (`scopes.ts`) gives, which mirrors the order in which the frame routes keys.
import { ENVIRONMENT_IDS, type EnvironmentId } from '../environmentIds';

/**
 * Where a shortcut applies:
 * - app: everywhere, drawings included (Mod chords and the Ctrl+digit display styles);
 * - measure, command: while a measurement runs, while a command runs or a sketch plane is being
 *   picked;
 * - view: the 3D view's, wherever the active environment leaves them;
 * - an environment's id: while that environment is active, placed as its registration says
 *   (`shortcuts`); part modelling's ('model') applies at rest only where the active environment
 *   has no shortcuts of its own.
 */
export type KeyScope = 'app' | 'measure' | 'command' | 'view' | EnvironmentId;

export const KEY_SCOPES: readonly KeyScope[] = ['app', 'measure', 'command', 'view', ...ENVIRONMENT_IDS];

/** Modifiers in the order a normalised chord writes them. Mod is Cmd on a Mac, Ctrl elsewhere. */
const MODIFIERS = ['Mod', 'Ctrl', 'Alt', 'Shift'] as const;
type Modifier = (typeof MODIFIERS)[number];

const MODIFIER_NAMES: Record<string, Modifier> = {
  mod: 'Mod',
  cmd: 'Mod',
  command: 'Mod',
  meta: 'Mod',
  '⌘': 'Mod',
  ctrl: 'Ctrl',
  control: 'Ctrl',
  alt: 'Alt',
  option: 'Alt',
  shift: 'Shift',
  '⇧': 'Shift',
};

const KEY_NAMES: Record<string, string> = {
  esc: 'Escape',
  escape: 'Escape',
  enter: 'Enter',
  return: 'Enter',
  del: 'Delete',
  delete: 'Delete',
  backspace: 'Backspace',
  space: 'Space',
  ' ': 'Space',
  tab: 'Tab',
};

function keyName(key: string): string | null {
  if (key.length === 1) return key === ' ' ? 'Space' : key.toUpperCase();
  const lower = key.toLowerCase();
  if (KEY_NAMES[lower]) return KEY_NAMES[lower];
  if (/^f([1-9]|1[0-2])$/.test(lower)) return lower.toUpperCase();
  return null;
}

/**
 * Writes a chord the one way the registry stores it: modifiers in the order Mod, Ctrl, Alt,
 * Shift, then the key (letters in capitals, named keys spelled out), joined by "+". Accepts the
 * usual spellings ("ctrl+shift+z", "Cmd+S", "Esc", "⇧⌘S"). Null for text that names no chord.
 */
export function normalizeKey(text: string): string | null {
  const trimmed = text.trim();
  if (!trimmed) return null;
  let rest = trimmed;
  const mods = new Set<Modifier>();
  // the symbol forms are written without separators
  while (rest.length > 1 && (rest[0] === '⌘' || rest[0] === '⇧')) {
    mods.add(MODIFIER_NAMES[rest[0]]);
    rest = rest.slice(1);
  }
  const parts = rest === '+' ? ['+'] : rest.split('+');
  const key = keyName(parts[parts.length - 1]);
  if (!key) return null;
  for (const part of parts.slice(0, -1)) {
    const mod = MODIFIER_NAMES[part.trim().toLowerCase()];
    if (!mod) return null;
    mods.add(mod);
  }
  return [...MODIFIERS.filter((m) => mods.has(m)), key].join('+');
}

/**
 * The chord a shortcut occupies on the keyboard it runs on: on Linux Mod is Ctrl, so "Mod+4" and
 * "Ctrl+4" are one press and must not mean two things in one scope.
 */
export function physicalChord(chord: string): string {
  const parts = chord.split('+');
  const key = parts.pop()!;
  const mods = new Set(parts.map((p) => (p === 'Mod' ? 'Ctrl' : p)));
  return [...MODIFIERS.filter((m) => mods.has(m)), key].join('+');
}

/** What a key press carries, as the browser reports it. */
export interface KeyPress {
  key: string;
  /** the key's position on the keyboard ("Digit1"), whatever the layout prints on it */
  code?: string;
  ctrlKey?: boolean;
  metaKey?: boolean;
  altKey?: boolean;
  shiftKey?: boolean;
}

/**
 * The chords a key press may stand for, the most specific first. Ctrl without Cmd is both "Ctrl"
 * and "Mod"; plain letters are matched whatever their case, so Shift+E also finds "E" when
 * nothing binds Shift+E; Alt with a key of the digit row is that digit.
 */
export function chordsOf(press: KeyPress): string[] {
  // Alt with a digit goes by the key's position: layouts print other signs on the digit row
  const digit = press.altKey ? /^Digit([0-9])$/.exec(press.code ?? '')?.[1] : undefined;
  const key = digit ?? keyName(press.key);
  if (!key) return [];
  const tail = [press.altKey ? 'Alt' : '', press.shiftKey ? 'Shift' : ''].filter(Boolean);
  const chord = (mods: string[]) => [...mods, ...tail, key].join('+');
  if (press.metaKey) return [chord(['Mod'])];
  if (press.ctrlKey) return [chord(['Ctrl']), chord(['Mod'])];
  const plain = [chord([])];
  if (press.shiftKey && !press.altKey && /^[A-Z]$/.test(key)) plain.push(key);
  return plain;
}

/**
 * How a chord is shown to the user on Linux: Mod is Ctrl, and Shift comes first, the order the
 * workbench's texts use ("Shift+Ctrl+Z").
 */
export function keyLabel(chord: string): string {
  const parts = physicalChord(chord).split('+');
  const key = parts.pop()!;
  const order = ['Shift', 'Ctrl', 'Alt'];
  return [...order.filter((m) => parts.includes(m)), key].join('+');
}
