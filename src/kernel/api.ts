// The workbench's calls into the modelling service: wrappers of the file commands and of the
// commands that take a kernel document (rebuild, export, view projection), each passing the
// service's error text on unchanged, and the kernel document that they carry.
import { hasKernel, invoke } from './bridge';
import { parseRebuild } from './reply';
import type { ExportFormat, Feature, ModelSrc, SketchFeature } from '../model/types';
import type { RebuildResult, ViewLines } from '../model/report';

export { hasKernel } from './bridge';
export { emptyMesh, parseMesh, parseRebuild } from './reply';
export type {
  BodyInfo,
  BodyMesh,
  FaceInfo,
  FeatureStatus,
  FlatBend,
  FlatPattern,
  RebuildResult,
  RefGeom,
  ViewLine,
  ViewLines,
} from '../model/report';
export { refGeomOf } from '../model/report';

export async function saveText(path: string, text: string): Promise<void> {
  await invoke('save_text', { path, text });
}

export async function loadText(path: string): Promise<string> {
  return (await invoke('load_text', { path })) as string;
}

export async function loadBytes(path: string): Promise<ArrayBuffer> {
  return (await invoke('load_bytes', { path })) as ArrayBuffer;
}

export async function saveBase64(path: string, data: string): Promise<void> {
  await invoke('save_base64', { path, data });
}

// ---------------------------------------------------------------------------------------------
// The kernel document: the feature list as the service reads it, with the meshes that "Mesh to
// Solid" features name. It is written on every edit, so it copies only what it must change.

/** A mesh as the kernel document carries it: plain lists of float32 values and vertex numbers. */
export interface MeshRecord {
  id: string;
  positions: ArrayLike<number>;
  indices: ArrayLike<number>;
}

/** Answers the meshes of the given ids, each once, in the mesh store's order. */
export type MeshProvider = (ids: string[]) => MeshRecord[];

let meshProvider: MeshProvider = () => [];

/** Installs the function that `kernelDoc` asks for meshes (the mesh store does, when it loads). */
export function setMeshProvider(provider: MeshProvider): void {
  meshProvider = provider;
}

/** A draft whose required pick is still missing does not reach the service. */
function unpicked(f: Feature): boolean {
  if (f.type === 'smFlange') return f.edge === undefined || f.edge === null;
  if (f.type === 'smLoft') return !f.path?.sketch || !f.path2?.sketch;
  return false;
}

/**
 * What the service reads of a sketch's editable data: the model source of each projected entity,
 * in entity order. The record goes only into the kernel document, never into the store.
 */
interface SketchLinks {
  entities: { srcM: ModelSrc }[];
}

/** A feature as the kernel document carries it: a sketch holds links instead of its editable sketch. */
type KernelFeature = Exclude<Feature, SketchFeature> | (Omit<SketchFeature, 'sketch'> & { sketch?: SketchLinks });

/** A sketch with its editable sketch replaced by the links of the entities projected from the model. */
function sketchForKernel(f: SketchFeature): KernelFeature {
  const entities: SketchLinks['entities'] = [];
  for (const e of f.sketch?.entities ?? []) if ('srcM' in e && e.srcM) entities.push({ srcM: e.srcM });
  if (entities.length) return { ...f, sketch: { entities } };
  const { sketch: _editable, ...rest } = f;
  return rest;
}

/**
 * A JSON list of numbers. JSON.stringify is by far the fastest writer but turns -0 into 0, so a
 * list holding -0 is written number by number: float32 values then come back bit for bit.
 */
function numberList(a: ArrayLike<number>): string {
  const list = Array.isArray(a) ? (a as number[]) : Array.from(a);
  let negativeZero = false;
  for (let i = 0; i < list.length; i++) {
    if (list[i] === 0 && 1 / list[i] < 0) {
      negativeZero = true;
      break;
    }
  }
  if (!negativeZero) return JSON.stringify(list);
  return `[${list.map((v) => (Number.isFinite(v) ? (v === 0 && 1 / v < 0 ? '-0' : String(v)) : 'null')).join(',')}]`;
}

/**
 * The kernel document text {features, meshes} of a feature list. Numbers are written in the
 * shortest form that reads back to the same double, values that are not finite as null, and
 * float32 mesh values as the doubles equal to them, so the reader's rounding gives them back. The
 * meshes come from the mesh store unless `meshes` answers them (an assembly's component keeps its own).
 */
export function kernelDoc(features: readonly Feature[], meshes: MeshProvider = meshProvider): string {
  const ids: string[] = [];
  for (const f of features) if (f.type === 'meshSolid' && !f.suppressed && typeof f.mesh === 'string') ids.push(f.mesh);
  const list = features
    .filter((f) => !unpicked(f))
    .map((f): KernelFeature => (f.type === 'sketch' ? sketchForKernel(f) : f));
  const records = ids.length ? meshes(ids) : [];
  const meshText = records.map(
    (m) => `{"id":${JSON.stringify(m.id)},"positions":${numberList(m.positions)},"indices":${numberList(m.indices)}}`,
  );
  return `{"features":${JSON.stringify(list)},"meshes":[${meshText.join(',')}]}`;
}

/**
 * How one rebuild is sent: the lane on which the service lets it replace (cancel) the older rebuild
 * still running there, the signal that aborts it, and the document's own file where it has one,
 * so that a derive leading back to it fails instead of nesting.
 */
export interface RebuildCall {
  lane?: string;
  signal?: AbortSignal;
  path?: string | null;
  /** where the document's meshes come from, when not from the mesh store */
  meshes?: MeshProvider;
}

/**
 * Rebuilds the feature list in the service and reads its binary reply. Without a service every
 * feature is reported ok and there are no bodies.
 */
export async function rebuild(features: readonly Feature[], call: RebuildCall = {}): Promise<RebuildResult> {
  if (!hasKernel()) return { features: features.map((f) => ({ id: f.id, ok: true })), bodies: [], meshes: [] };
  const args: { doc: string; lane?: string; path?: string } = { doc: kernelDoc(features, call.meshes) };
  if (call.lane) args.lane = call.lane;
  if (call.path) args.path = call.path;
  return parseRebuild((await invoke('rebuild', args, call.signal)) as ArrayBuffer);
}

/** What an export writes beside the bodies: the part's name, and a name and colour per body. */
export interface ExportExtras {
  name?: string | null;
  names?: string[] | null;
  /** per body [r, g, b] in 0..1, or null for the body's own colour */
  colors?: ([number, number, number] | null)[] | null;
}

export type { ExportFormat };

/** Writes the rebuilt bodies of the feature list to a file; every extra not given goes as null. */
export async function exportModel(
  features: readonly Feature[],
  path: string,
  format: ExportFormat,
  extras: ExportExtras = {},
): Promise<void> {
  await invoke('export_model', {
    doc: kernelDoc(features),
    path,
    format,
    name: extras.name ?? null,
    names: extras.names ?? null,
    colors: extras.colors ?? null,
  });
}

/** One drawing view to project: toward the viewer along `dir`, `x` to the right; cut at `section`. */
export interface ViewRequest {
  dir: [number, number, number];
  x: [number, number, number];
  section?: { origin: [number, number, number] } | null;
}

/** Projects the rebuilt bodies of the feature list into each view: one answer per view, in order. */
export async function projectViews(features: readonly Feature[], views: readonly ViewRequest[]): Promise<ViewLines[]> {
  return projectDocViews(kernelDoc(features), views);
}

/** projectViews for a feature list already written as the kernel's document (see kernelDoc). */
export async function projectDocViews(doc: string, views: readonly ViewRequest[]): Promise<ViewLines[]> {
  return (await invoke('project_views', { doc, views })) as ViewLines[];
}
