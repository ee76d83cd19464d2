// The assembly file `.plovasm`: reading a parsed file into checked records and writing records
// back as compact JSON in a fixed key order. Files come from disk and from other programs, so the
// reader checks every record the workbench walks through and bounds the lists before anything
// replaces the open document; a file that does not read gives its reason as a value, never a
// throw. Missing joint values, offsets and angles read as zeros, a placement that is not sixteen
// finite numbers as the identity; a placement that is almost a rigid motion reads as the nearest
// one, and one that is not (a shear, a singular matrix, a part moved beyond the modelling range)
// refuses the file, as do two components of one id and an occurrence of a component the file does
// not hold; parts are checked as design files are.
import { checkDocument } from '../model/document';
import { jointValues, mat } from './joints';
import { nearestRigid, placementFault, placementRefusal } from './rigid';
import {
  JOINT_TYPES,
  type AsmComponent,
  type AssemblyFile,
  type Axis,
  type DofLimit,
  type Joint,
  type JointOrigin,
  type Occurrence,
  type PartData,
  type SnapRef,
  type V3,
} from './types';

type Rec = Record<string, unknown>;
const isRec = (v: unknown): v is Rec => typeof v === 'object' && v !== null && !Array.isArray(v);
const isNum = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);
const isV3 = (v: unknown): v is V3 => Array.isArray(v) && v.length === 3 && v.every(isNum);
const absent = (v: unknown) => v === undefined || v === null;

/** Bounds of what one file may hold; beyond them a file is refused rather than walked. */
const FILE_LIMITS = { components: 2000, occurrences: 20000, joints: 20000, text: 4096 } as const;

export type ReadAssembly = { ok: true; file: AssemblyFile } | { ok: false; error: string };

class Refusal extends Error {}
const refuse = (why: string): never => {
  throw new Refusal(why);
};

function text(v: unknown, what: string): string {
  if (typeof v !== 'string') refuse(`${what} must be text`);
  if ((v as string).length > FILE_LIMITS.text) refuse(`${what} is too long`);
  return v as string;
}

function list(v: unknown, what: string, max: number): unknown[] {
  if (absent(v)) return [];
  if (!Array.isArray(v)) return refuse(`\`${what}\` must be a list`);
  if (v.length > max) refuse(`\`${what}\` holds more than ${max} entries`);
  return v;
}

const AXES: readonly string[] = ['x', 'y', 'z'];
const SNAP_KINDS: readonly string[] = [
  'planeCenter',
  'cylAxis',
  'circle',
  'edgePoint',
  'vertex',
  'faceCenter',
  'point',
];
const SNAP_POS: readonly string[] = ['bottom', 'middle', 'top', 'start', 'mid', 'end'];

function readPart(v: unknown, where: string): PartData {
  if (!isRec(v)) return refuse(`${where}: \`part\` must be a part`);
  const why = checkDocument({ ...v, format: 'plovex' });
  if (why) refuse(`${where}: ${why}`);
  const part: PartData = { features: v.features as PartData['features'] };
  if (!absent(v.appearances)) part.appearances = v.appearances as Record<string, string>;
  if (!absent(v.hiddenBodies)) part.hiddenBodies = v.hiddenBodies as number[];
  if (!absent(v.sheet)) part.sheet = v.sheet as PartData['sheet'];
  if (v.marker === null || isNum(v.marker)) part.marker = v.marker as number | null;
  if (typeof v.material === 'string') part.material = v.material;
  if (!absent(v.meshes)) part.meshes = v.meshes as unknown[];
  return part;
}

function readComponent(v: unknown, i: number): AsmComponent {
  const where = `component ${i + 1}`;
  if (!isRec(v)) return refuse(`${where}: not a record`);
  const c: AsmComponent = {
    id: text(v.id, `${where}: \`id\``),
    name: text(v.name, `${where}: \`name\``),
    part: readPart(v.part, where),
  };
  if (!absent(v.source)) {
    const s = v.source;
    if (!isRec(s)) return refuse(`${where}: \`source\` must hold a path and a hash`);
    c.source = { path: text(s.path, `${where}: the source path`), hash: text(s.hash, `${where}: the source hash`) };
  }
  return c;
}

function readOccurrence(v: unknown, i: number, components: ReadonlySet<string>): Occurrence {
  const where = `occurrence ${i + 1}`;
  if (!isRec(v)) return refuse(`${where}: not a record`);
  const id = text(v.id, `${where}: \`id\``);
  const comp = text(v.comp, `${where}: \`comp\``);
  const name = text(v.name, `${where}: \`name\``);
  if (!components.has(comp)) refuse(`${where}: its component ${comp} is not in the file`);
  const T = mat(v.T);
  const rigid = nearestRigid(T);
  if (!rigid) return refuse(`${where}: ${placementRefusal(placementFault(T) ?? 'notRigid', name)}`);
  const o: Occurrence = { id, comp, name, T: rigid };
  if (v.grounded === true) o.grounded = true;
  if (v.hidden === true) o.hidden = true;
  return o;
}

function readSnap(v: unknown): SnapRef | undefined {
  if (!isRec(v) || typeof v.kind !== 'string' || !SNAP_KINDS.includes(v.kind)) return undefined;
  if (!Number.isInteger(v.body) || (v.body as number) < 0) return undefined;
  const s: SnapRef = { kind: v.kind as SnapRef['kind'], body: v.body as number };
  if (typeof v.pos === 'string' && SNAP_POS.includes(v.pos)) s.pos = v.pos as SnapRef['pos'];
  if (isNum(v.radius)) s.radius = v.radius;
  return s;
}

function readOrigin(v: unknown, where: string): JointOrigin {
  if (!isRec(v)) return refuse(`${where} must be a joint origin`);
  if (!isV3(v.o) || !isV3(v.z) || !isV3(v.x)) refuse(`${where} must hold a point and two directions`);
  const o: JointOrigin = {
    occ: text(v.occ, `${where}: \`occ\``),
    o: [...(v.o as V3)],
    z: [...(v.z as V3)],
    x: [...(v.x as V3)],
  };
  const snap = readSnap(v.snap);
  if (snap) o.snap = snap;
  return o;
}

function readLimit(v: unknown): DofLimit | null {
  if (!isRec(v)) return null;
  const l: DofLimit = {};
  if (isNum(v.min)) l.min = v.min;
  if (isNum(v.max)) l.max = v.max;
  if (isNum(v.rest)) l.rest = v.rest;
  return l;
}

function readJoint(v: unknown, i: number): Joint {
  const where = `joint ${i + 1}`;
  if (!isRec(v)) return refuse(`${where}: not a record`);
  if (typeof v.type !== 'string' || !(JOINT_TYPES as readonly string[]).includes(v.type))
    refuse(`${where}: unknown joint type`);
  const type = v.type as Joint['type'];
  const j: Joint = {
    id: text(v.id, `${where}: \`id\``),
    name: text(v.name, `${where}: \`name\``),
    type,
    a: readOrigin(v.a, `${where}: \`a\``),
    b: readOrigin(v.b, `${where}: \`b\``),
    offset: isV3(v.offset) ? [...v.offset] : [0, 0, 0],
    angle: isNum(v.angle) ? v.angle : 0,
    values: jointValues({ type }, Array.isArray(v.values) ? (v.values as number[]) : []),
  };
  if (v.flip === true) j.flip = true;
  if (typeof v.rotAxis === 'string' && AXES.includes(v.rotAxis)) j.rotAxis = v.rotAxis as Axis;
  if (typeof v.slideAxis === 'string' && AXES.includes(v.slideAxis)) j.slideAxis = v.slideAxis as Axis;
  if (Array.isArray(v.limits)) j.limits = j.values.map((_, d) => readLimit((v.limits as unknown[])[d]));
  if (v.suppressed === true) j.suppressed = true;
  if (v.asBuilt === true) j.asBuilt = true;
  return j;
}

/** Reads a parsed assembly file; the reason it cannot be opened as a value. */
export function readAssembly(data: unknown): ReadAssembly {
  try {
    if (!isRec(data) || data.format !== 'plovex-assembly') return { ok: false, error: 'not a Plovex assembly' };
    const components = list(data.components, 'components', FILE_LIMITS.components).map(readComponent);
    const ids = new Set<string>();
    components.forEach((c, i) => {
      if (ids.has(c.id)) refuse(`component ${i + 1}: the id ${c.id} is used by another component`);
      ids.add(c.id);
    });
    const file: AssemblyFile = {
      format: 'plovex-assembly',
      version: 1,
      name: typeof data.name === 'string' ? data.name.slice(0, FILE_LIMITS.text) : '',
      units: data.units === 'in' ? 'in' : 'mm',
      components,
      occurrences: list(data.occurrences, 'occurrences', FILE_LIMITS.occurrences).map((o, i) =>
        readOccurrence(o, i, ids),
      ),
      joints: list(data.joints, 'joints', FILE_LIMITS.joints).map(readJoint),
    };
    const drawings = list(data.drawings, 'drawings', FILE_LIMITS.components);
    if (drawings.length) file.drawings = drawings;
    return { ok: true, file };
  } catch (e) {
    if (e instanceof Refusal) return { ok: false, error: e.message };
    throw e;
  }
}

// Writing: every record is rebuilt with its keys in the file's order, leaving out what is absent.

function partOut(p: PartData): PartData {
  const out: PartData = { features: p.features };
  if (p.appearances !== undefined) out.appearances = p.appearances;
  if (p.hiddenBodies !== undefined) out.hiddenBodies = p.hiddenBodies;
  if (p.sheet !== undefined) out.sheet = p.sheet;
  if (p.marker !== undefined) out.marker = p.marker;
  if (p.material !== undefined) out.material = p.material;
  if (p.meshes !== undefined && p.meshes.length) out.meshes = p.meshes;
  return out;
}

function originOut(o: JointOrigin): JointOrigin {
  const out: JointOrigin = { occ: o.occ, o: o.o, z: o.z, x: o.x };
  if (o.snap) {
    const s: SnapRef = { kind: o.snap.kind, body: o.snap.body };
    if (o.snap.pos !== undefined) s.pos = o.snap.pos;
    if (o.snap.radius !== undefined) s.radius = o.snap.radius;
    out.snap = s;
  }
  return out;
}

function jointOut(j: Joint): Joint {
  const out: Joint = { id: j.id, name: j.name, type: j.type, a: originOut(j.a), b: originOut(j.b) } as Joint;
  if (j.flip) out.flip = true;
  out.offset = j.offset;
  out.angle = j.angle;
  if (j.rotAxis) out.rotAxis = j.rotAxis;
  if (j.slideAxis) out.slideAxis = j.slideAxis;
  out.values = j.values;
  if (j.limits) out.limits = j.limits;
  if (j.suppressed) out.suppressed = true;
  if (j.asBuilt) out.asBuilt = true;
  return out;
}

/** The file's text: compact JSON, keys in the file's order. */
export function assemblyText(file: AssemblyFile): string {
  const out: AssemblyFile = {
    format: 'plovex-assembly',
    version: 1,
    name: file.name,
    units: file.units,
    components: file.components.map((c) => {
      const rec: AsmComponent = { id: c.id, name: c.name } as AsmComponent;
      if (c.source) rec.source = { path: c.source.path, hash: c.source.hash };
      rec.part = partOut(c.part);
      return rec;
    }),
    occurrences: file.occurrences.map((o) => {
      const rec: Occurrence = { id: o.id, comp: o.comp, name: o.name, T: o.T };
      if (o.grounded) rec.grounded = true;
      if (o.hidden) rec.hidden = true;
      return rec;
    }),
    joints: file.joints.map(jointOut),
  };
  if (file.drawings?.length) out.drawings = file.drawings;
  return JSON.stringify(out);
}

/** The name of a file without its folder and without a final ".plovex" or ".plovasm", any case. */
export function fileNameOf(path: string): string {
  const file = path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
  return file.replace(/\.(plovex|plovasm)$/i, '');
}
