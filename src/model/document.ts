// Reading a design file's text. Files come from disk and from other programs, so the parts the
// workbench walks through are checked before the document replaces the active one or a part file
// goes into an assembly (Insert Part, Update from File): a file whose feature list is missing or
// malformed is refused with a message instead of failing later. Fields
// the check does not cover travel unchanged; the kernel's reader judges each feature's own fields.
import { FEATURE_LABEL, type DocumentData } from './types';

type Rec = Record<string, unknown>;
const isRec = (v: unknown): v is Rec => typeof v === 'object' && v !== null && !Array.isArray(v);
const isNum = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);
const isV3 = (v: unknown) => Array.isArray(v) && v.length === 3 && v.every(isNum);
const isPlane = (v: unknown) => isRec(v) && isV3(v.origin) && isV3(v.xDir) && isV3(v.normal);
const isIndex = (v: unknown) => Number.isInteger(v) && (v as number) >= 0;
const absent = (v: unknown) => v === undefined || v === null;
const has = (o: object, k: string) => Object.prototype.hasOwnProperty.call(o, k);

/** The document name of a file path: the file name without a final ".plovex", any case. */
export function nameFromPath(path: string): string {
  const file = path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
  return file.replace(/\.plovex$/i, '');
}

/** What is wrong with one feature record, or null. */
function featureError(f: unknown): string | null {
  if (!isRec(f)) return 'not a record';
  if (typeof f.id !== 'string') return '`id` must be text';
  if (typeof f.name !== 'string') return '`name` must be text';
  if (typeof f.type !== 'string') return '`type` must be text';
  if (!has(FEATURE_LABEL, f.type)) return `unknown type \`${f.type}\``;
  if (!absent(f.suppressed) && typeof f.suppressed !== 'boolean') return '`suppressed` must be true or false';
  if (!absent(f.hidden) && typeof f.hidden !== 'boolean') return '`hidden` must be true or false';
  if (f.type === 'sketch') {
    if (!isPlane(f.plane)) return '`plane` must be a plane';
    const sk = f.sketch;
    if (!isRec(sk) || !Array.isArray(sk.points) || !Array.isArray(sk.entities) || !Array.isArray(sk.constraints))
      return '`sketch` must hold lists of points, entities and constraints';
    if (!sk.points.every((p) => isRec(p) && typeof p.id === 'string' && isNum(p.x) && isNum(p.y)))
      return '`sketch` has a malformed point';
    if (!sk.entities.every((e) => isRec(e) && typeof e.id === 'string' && typeof e.kind === 'string'))
      return '`sketch` has a malformed entity';
    if (
      !sk.constraints.every(
        (c) => isRec(c) && typeof c.id === 'string' && typeof c.kind === 'string' && Array.isArray(c.refs),
      )
    )
      return '`sketch` has a malformed constraint';
    if (!absent(f.geom) && !Array.isArray(f.geom)) return '`geom` must be a list';
    if (!absent(f.regions) && !Array.isArray(f.regions)) return '`regions` must be a list';
  }
  if (f.type === 'sketch3d' && !(Array.isArray(f.points) && f.points.every(isV3)))
    return '`points` must be a list of points';
  return null;
}

/** What is wrong with a parsed design file (format "plovex"), or null when it can be opened. */
export function checkDocument(data: unknown): string | null {
  if (!isRec(data) || data.format !== 'plovex') return 'not a Plovex file';
  if (!has(data, 'features') || absent(data.features)) return 'the file has no feature list';
  if (!Array.isArray(data.features)) return 'the feature list is not a list';
  const ids = new Set<string>();
  for (let i = 0; i < data.features.length; i++) {
    const err = featureError(data.features[i]);
    if (err) return `feature ${i + 1}: ${err}`;
    const id = (data.features[i] as Rec).id as string;
    if (ids.has(id)) return `feature ${i + 1}: the id \`${id}\` is used twice`;
    ids.add(id);
  }
  if (!absent(data.name) && typeof data.name !== 'string') return '`name` must be text';
  if (!absent(data.material) && typeof data.material !== 'string') return '`material` must be text';
  if (
    !absent(data.appearances) &&
    !(isRec(data.appearances) && Object.values(data.appearances).every((v) => typeof v === 'string'))
  )
    return '`appearances` must map body keys to appearance ids';
  if (!absent(data.hiddenBodies) && !(Array.isArray(data.hiddenBodies) && data.hiddenBodies.every(isIndex)))
    return '`hiddenBodies` must be a list of body numbers';
  if (
    !absent(data.sheet) &&
    !(isRec(data.sheet) && isNum(data.sheet.thickness) && isNum(data.sheet.bendRadius) && isNum(data.sheet.kFactor))
  )
    return '`sheet` must hold a thickness, a bend radius and a K-factor';
  if (!absent(data.motion)) {
    const m = data.motion;
    const ok =
      isRec(m) &&
      typeof m.sketch === 'string' &&
      Array.isArray(m.links) &&
      m.links.every(
        (l) => isRec(l) && isIndex(l.body) && typeof l.ref === 'string' && (l.kind === 'line' || l.kind === 'point'),
      );
    if (!ok) return '`motion` is malformed';
  }
  if (!absent(data.drawings) && !Array.isArray(data.drawings)) return '`drawings` must be a list';
  if (!absent(data.meshes) && !Array.isArray(data.meshes)) return '`meshes` must be a list';
  return null;
}

/** The outcome of reading a design file's text. */
export type DesignText =
  | { kind: 'part'; data: DocumentData }
  | { kind: 'other'; format: string; data: Rec }
  | { kind: 'error'; error: string };

/** The `format` an assembly file carries: Insert Part refuses one as no part. */
export const ASSEMBLY_FORMAT = 'plovex-assembly';

/**
 * Reads the text of a .plovex file: a checked part document, a document of one of the `other`
 * formats (for the environment that opens it), or the reason the file cannot be opened (shown
 * after "Open failed: ").
 */
export function readDesignText(text: string, other: readonly string[] = []): DesignText {
  let data: unknown;
  try {
    data = JSON.parse(text);
  } catch {
    return { kind: 'error', error: 'the file is not valid JSON' };
  }
  if (isRec(data) && typeof data.format === 'string' && other.includes(data.format))
    return { kind: 'other', format: data.format, data };
  const error = checkDocument(data);
  return error ? { kind: 'error', error } : { kind: 'part', data: data as unknown as DocumentData };
}

/** A part file read for an assembly's component: its checked part, or why it cannot be one. */
export type PartText = { ok: true; data: DocumentData } | { ok: false; error: string };

/** Reads a part file's text with the checks Open makes; an assembly file is no part. */
export function readPartText(text: string): PartText {
  const read = readDesignText(text, [ASSEMBLY_FORMAT]);
  if (read.kind === 'part') return { ok: true, data: read.data };
  return { ok: false, error: read.kind === 'other' ? 'the file is an assembly, not a part' : read.error };
}
