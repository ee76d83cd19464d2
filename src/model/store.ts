// The design store `useStore`: the active part document with its undo history, the last rebuild
// result, the working state around the document (sketch, command, selection, messages, view
// requests, environment) and the workbench's own settings. Every change replaces the fields it
// touches with new values and never edits a list or record in place, so watchers tell a change
// by identity (the rebuild client rebuilds when `features`, the draft or `marker` changes).
import { create } from 'zustand';
import type { BodyMesh, RebuildResult } from './report';
import { checkDocument, nameFromPath } from './document';
import { DEFAULT_MATERIAL } from './materials';
import {
  DEFAULT_RENDER,
  OPTIONS_KEY,
  VIEW_KEY,
  loadStored,
  readOptions,
  readView,
  saveStored,
  type AppOptions,
  type RenderSettings,
  type ViewSettings,
} from './options';
import { relink } from './relink';
import type { Analysis, Command, Env, Measure, Message, Sel, SketchPrompt, SketchTool, ViewRequest } from './session';
import { DEFAULT_SHEET, type DocumentData, type Feature, type LenUnit, type Motion, type SheetStyle, type SketchData, type V3 } from './types';

// The helpers the rest of the workbench uses together with the store.
export { newId, nextName } from './ids';
export { relink, followModel } from './relink';
export { normalize, planeFrom3, offsetPlane, anglePlane, hingeError, axisFromRefs, planeTo2 } from './planes';
export { customBackground, VISUAL_STYLES, BACKGROUNDS } from './options';
export { massOf, MATERIALS, DEFAULT_MATERIAL } from './materials';
export { ORIGIN_PLANES, emptySketch } from './types';

/** At most this many feature lists are kept for undo. */
export const UNDO_LIMIT = 100;
/** The 3D-sketch draft history keeps at most this many steps. */
export const DRAFT_UNDO_LIMIT = 200;
/** A status-bar message disappears after this long unless replaced. */
export const TOAST_MS = 4000;

/**
 * Operations of the sketcher that the store calls: finishing the open sketch (before switching to
 * an environment that has none) and undo and redo inside it. The sketcher registers them.
 */
export const sketchHooks: {
  finish?: () => void;
  undo?: () => void;
  redo?: () => void;
} = {};

/** The fields a parked document tab keeps. */
export interface DocumentFields {
  docName: string;
  path: string | null;
  dirty: boolean;
  features: Feature[];
  past: Feature[][];
  future: Feature[][];
  marker: number | null;
  appearances: Record<string, string>;
  hiddenBodies: number[];
  sheet: SheetStyle;
  motion: Motion | null;
  material: string;
  units: LenUnit;
  env: Env;
  showFlat: boolean;
  result: RebuildResult | null;
  meshes: BodyMesh[];
  baseMeshes: BodyMesh[] | null;
}

export interface StoreState extends DocumentFields {
  rebuilding: boolean;
  previewing: boolean;

  // the open sketch, for the sketcher
  mode: 'model' | 'sketch';
  pickingSketchPlane: boolean;
  editSketchId: string | null;
  sketch: SketchData | null;
  skPast: SketchData[];
  skFuture: SketchData[];
  sketchTool: SketchTool;
  sketchSel: string[];
  dof: number;
  solveOk: boolean;
  sketchPrompt: SketchPrompt | null;
  pendingTool: SketchTool | null;

  // command and selection
  command: Command | null;
  selection: Sel[];
  featureSel: string | null;
  measure: Measure | null;
  showOriginPlanes: boolean;

  message: Message | null;
  viewRequest: ViewRequest | null;

  // the workbench's own settings
  render: RenderSettings;
  view: ViewSettings;
  options: AppOptions;
  dialog: null | 'options' | 'docSettings';
  panel: 'props' | 'appearance' | 'drive';
  navMode: null | 'pan' | 'zoom' | 'orbit';
  analysis: Analysis;
  sectionOffset: number;
  rendererInfo: string;

  // the feature list and its history
  commit(features: Feature[]): void;
  undo(): void;
  redo(): void;
  setResult(result: RebuildResult | null, preview: boolean): void;
  setRebuilding(flag: boolean): void;

  toast(text: string, level?: 'info' | 'error'): void;
  requestView(name: string): void;

  // document settings outside the feature list
  toggleBody(index: number): void;
  showAllBodies(): void;
  setMotion(motion: Motion | null): void;
  setSheet(patch: Partial<SheetStyle>): void;
  setUnits(unit: LenUnit): void;
  setMaterial(name: string): void;
  setAppearance(body: number, id: string): void;

  // the document as a file
  documentData(path?: string): DocumentData;
  loadDocument(data: DocumentData, path: string | null): boolean;
  newDocument(): void;
  markSaved(path: string): void;

  // settings and environments
  setOptions(patch: Partial<AppOptions>): void;
  setView(patch: Partial<ViewSettings>): void;
  setRender(patch: Partial<RenderSettings>): void;
  setEnv(env: Env): void;
  startMeasure(): void;
  addMeasurePoint(p: V3, label: string, normal?: V3): void;
}

/** The working state at rest: no open sketch, command, selection, measurement; marker at the end. */
const REST = {
  mode: 'model' as const,
  editSketchId: null,
  sketch: null,
  skPast: [],
  skFuture: [],
  pickingSketchPlane: false,
  pendingTool: null,
  command: null,
  selection: [],
  featureSel: null,
  marker: null,
  showFlat: false,
  env: 'model' as const,
  measure: null,
};

/** One step of a 3D-sketch draft history; the selected point stays only if the draft still has it. */
function stepDraft(cmd: Command, back: boolean): Command | null {
  const hist = cmd.hist ?? [];
  const fut = cmd.fut ?? [];
  if (back ? hist.length === 0 : fut.length === 0) return null;
  const draft = back ? hist[hist.length - 1] : fut[0];
  const next: Command = {
    ...cmd,
    draft,
    hist: back ? hist.slice(0, -1) : [...hist, cmd.draft],
    fut: back ? [cmd.draft, ...fut] : fut.slice(1),
  };
  const points = Array.isArray(draft.points) ? draft.points.length : 0;
  if (next.sel !== undefined && !(Number.isInteger(next.sel) && next.sel >= 0 && next.sel < points)) delete next.sel;
  return next;
}

/**
 * Undo or redo that an editor takes before the document's history: the sketch editor's own, or
 * the 3D-sketch draft's. True when the step went there, whether or not it had a step to take.
 */
function stepInEditor(s: StoreState, back: boolean, setCommand: (command: Command) => void): boolean {
  if (s.mode === 'sketch') {
    if (back) sketchHooks.undo?.();
    else sketchHooks.redo?.();
    return true;
  }
  if (s.command?.kind === 'sketch3d') {
    const next = stepDraft(s.command, back);
    if (next) setCommand(next);
    return true;
  }
  return false;
}

export const useStore = create<StoreState>()((set, get) => ({
  docName: 'Part1',
  path: null,
  dirty: false,
  features: [],
  past: [],
  future: [],
  marker: null,
  appearances: {},
  hiddenBodies: [],
  sheet: { ...DEFAULT_SHEET },
  motion: null,
  material: DEFAULT_MATERIAL,
  units: 'mm',
  env: 'model',
  showFlat: false,
  result: null,
  meshes: [],
  baseMeshes: null,
  rebuilding: false,
  previewing: false,

  mode: 'model',
  pickingSketchPlane: false,
  editSketchId: null,
  sketch: null,
  skPast: [],
  skFuture: [],
  sketchTool: 'select',
  sketchSel: [],
  dof: 0,
  solveOk: true,
  sketchPrompt: null,
  pendingTool: null,

  command: null,
  selection: [],
  featureSel: null,
  measure: null,
  showOriginPlanes: false,

  message: null,
  viewRequest: null,

  render: { ...DEFAULT_RENDER },
  view: readView(loadStored(VIEW_KEY)),
  options: readOptions(loadStored(OPTIONS_KEY)),
  dialog: null,
  panel: 'props',
  navMode: null,
  analysis: null,
  sectionOffset: 0,
  rendererInfo: '',

  commit(features) {
    const s = get();
    set({
      features: relink(features),
      past: [...s.past.slice(-(UNDO_LIMIT - 1)), s.features],
      future: [],
      dirty: true,
    });
  },

  undo() {
    const s = get();
    if (stepInEditor(s, true, (command) => set({ command })) || s.command || s.past.length === 0) return;
    set({
      features: s.past[s.past.length - 1],
      past: s.past.slice(0, -1),
      future: [s.features, ...s.future],
      dirty: true,
      selection: [],
      marker: null,
    });
  },

  redo() {
    const s = get();
    if (stepInEditor(s, false, (command) => set({ command })) || s.command || s.future.length === 0) return;
    set({
      features: s.future[0],
      future: s.future.slice(1),
      past: [...s.past, s.features],
      dirty: true,
      selection: [],
      marker: null,
    });
  },

  setResult(result, preview) {
    set({ result, meshes: result?.meshes ?? [], previewing: preview });
  },

  setRebuilding(flag) {
    set({ rebuilding: flag });
  },

  toast(text, level = 'info') {
    set({ message: { text, level: level === 'error' ? 'error' : 'info' } });
    setTimeout(() => {
      if (get().message?.text === text) set({ message: null });
    }, TOAST_MS);
  },

  requestView(name) {
    set({ viewRequest: { name, n: (get().viewRequest?.n ?? 0) + 1 } });
  },

  toggleBody(index) {
    const hidden = get().hiddenBodies;
    set({
      hiddenBodies: hidden.includes(index) ? hidden.filter((i) => i !== index) : [...hidden, index],
      dirty: true,
    });
  },

  showAllBodies() {
    set({ hiddenBodies: [], dirty: true });
  },

  setMotion(motion) {
    set({ motion, dirty: true });
  },

  setSheet(patch) {
    set({ sheet: { ...get().sheet, ...patch }, dirty: true });
  },

  setUnits(unit) {
    if (unit !== get().units) set({ units: unit, dirty: true });
  },

  setMaterial(name) {
    if (name !== get().material) set({ material: name, dirty: true });
  },

  setAppearance(body, id) {
    const key = get().result?.bodies[body]?.key;
    const appearances = { ...get().appearances };
    if (key) {
      appearances[key] = id;
      // an entry of an older file, keyed by the body index, no longer competes
      if (key !== String(body)) delete appearances[String(body)];
    } else {
      appearances[String(body)] = id;
    }
    set({ appearances, dirty: true });
  },

  documentData(path) {
    const s = get();
    const data = {
      format: 'plovex',
      version: 1,
      // a document saved under a new path is written with the name that path gives it
      name: path ? nameFromPath(path) : s.docName,
      units: s.units,
      material: s.material,
      features: s.features,
      appearances: s.appearances,
    } as DocumentData;
    if (s.hiddenBodies.length) data.hiddenBodies = s.hiddenBodies;
    data.sheet = s.sheet;
    if (s.motion) data.motion = s.motion;
    return data;
  },

  loadDocument(data, path) {
    const error = checkDocument(data);
    if (error) {
      get().toast(`Open failed: ${error}`, 'error');
      return false;
    }
    set({
      ...REST,
      // a document that lives in a file is called after that file
      docName: path ? nameFromPath(path) : typeof data.name === 'string' ? data.name : 'Part1',
      path,
      dirty: false,
      features: data.features,
      past: [],
      future: [],
      appearances: data.appearances ?? {},
      hiddenBodies: data.hiddenBodies ?? [],
      sheet: data.sheet ?? { ...DEFAULT_SHEET },
      motion: data.motion ?? null,
      units: data.units === 'in' ? 'in' : 'mm',
      material: data.material ?? DEFAULT_MATERIAL,
    });
    return true;
  },

  newDocument() {
    set({
      ...REST,
      docName: 'Part1',
      path: null,
      dirty: false,
      features: [],
      past: [],
      future: [],
      appearances: {},
      hiddenBodies: [],
      motion: null,
      units: 'mm',
      material: DEFAULT_MATERIAL,
    });
  },

  markSaved(path) {
    set({ path, dirty: false, docName: nameFromPath(path) });
  },

  setOptions(patch) {
    const options = { ...get().options, ...patch };
    for (const k of Object.keys(patch) as (keyof AppOptions)[]) if (patch[k] === undefined) delete options[k];
    saveStored(OPTIONS_KEY, options);
    set({ options });
  },

  setView(patch) {
    const view = { ...get().view, ...patch };
    for (const k of Object.keys(patch) as (keyof ViewSettings)[]) if (patch[k] === undefined) delete view[k];
    saveStored(VIEW_KEY, view);
    set({ view });
  },

  setRender(patch) {
    set({ render: { ...get().render, ...patch } });
  },

  setEnv(e) {
    const env = e === get().env ? 'model' : e;
    const patch: Partial<StoreState> = env === 'sheet' ? { env } : { env, showFlat: false };
    if (env !== 'model' && env !== 'sheet') {
      if (get().mode === 'sketch') sketchHooks.finish?.();
      Object.assign(patch, { command: null, measure: null, selection: [] });
    }
    set(patch);
  },

  startMeasure() {
    const s = get();
    if (s.mode === 'sketch') {
      set({ sketchTool: s.sketchTool === 'measure' ? 'select' : 'measure' });
      return;
    }
    set({ command: null, measure: { pts: [] }, selection: [], pickingSketchPlane: false });
  },

  addMeasurePoint(p, label, normal) {
    const pt = normal ? { p, label, normal } : { p, label };
    const pts = get().measure?.pts ?? [];
    set({ measure: { pts: pts.length >= 2 ? [pt] : [...pts, pt] } });
  },
}));
