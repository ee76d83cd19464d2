// The shape of the design store, slice by slice: the document (with its rebuild result, which a
// parked tab keeps), the rebuild activity, the open sketch's working state, the session around
// the document (command, selection, messages, requests to the 3D view) and the workbench's own
// settings. `StoreState` is their sum; each slice file builds its own part of it.
import type { AppOptions, RenderSettings, ViewSettings } from '../options';
import type { BodyMesh, RebuildResult } from '../report';
import type {
  Analysis,
  Command,
  CommandKind,
  Env,
  Measure,
  Message,
  PickMode,
  Sel,
  SketchPrompt,
  SketchTool,
  ViewRequest,
} from '../session';
import type { DocumentData, ExportFormat, Feature, LenUnit, Motion, SheetStyle, SketchData, V3 } from '../types';

/** The fields of one part document: exactly what a parked document tab keeps. */
export interface DocumentFields {
  docName: string;
  path: string | null;
  dirty: boolean;
  features: Feature[];
  past: Feature[][];
  future: Feature[][];
  /** the number of active features; null = the end of the part */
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

/** The open sketch, held for the sketcher. */
export interface SketchFields {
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
}

/** The running command, the selection and the measurement. */
export interface CommandFields {
  command: Command | null;
  selection: Sel[];
  featureSel: string | null;
  measure: Measure | null;
  showOriginPlanes: boolean;
}

/**
 * The state around a document that returns to rest whenever another document becomes active:
 * nothing of it may outlive the document it was made on.
 */
export interface WorkingFields extends SketchFields, CommandFields {
  /** the current result was computed while a command ran */
  previewing: boolean;
}

/** Messages and requests, which belong to the session rather than to a document. */
export interface SessionFields {
  /** a rebuild is in flight */
  rebuilding: boolean;
  message: Message | null;
  /** counts the messages shown with `toast`, so each showing gets its own timer */
  messageSeq: number;
  /**
   * counts the documents made active (new, open, a restored tab): work started on one document
   * tells by it that another has taken its place
   */
  docGen: number;
  viewRequest: ViewRequest | null;
}

/** The workbench's own settings, which belong to no document. */
export interface SettingsFields {
  render: RenderSettings;
  view: ViewSettings;
  options: AppOptions;
  dialog: null | 'options' | 'docSettings';
  panel: 'props' | 'appearance' | 'drive';
  navMode: null | 'pan' | 'zoom' | 'orbit';
  analysis: Analysis;
  sectionOffset: number;
  rendererInfo: string;
  /**
   * The display matrix of each body by index (16 numbers, column by column) while a drive moves
   * the bodies; null or absent entries rest. Empty at rest.
   */
  bodyPoses: readonly (readonly number[] | null)[];
}

export interface DocumentActions {
  /** makes the list the feature list as one undo step */
  commit(features: Feature[]): void;
  undo(): void;
  redo(): void;
  /** moves the timeline marker: null or a count at or past the end means the end */
  setMarker(m: number | null): void;
  toggleBody(index: number): void;
  showAllBodies(): void;
  setMotion(motion: Motion | null): void;
  setSheet(patch: Partial<SheetStyle>): void;
  /** the sheet-metal part shown folded or as its flat pattern */
  toggleFlat(): void;
  setUnits(unit: LenUnit): void;
  setMaterial(name: string): void;
  setAppearance(body: number, id: string): void;
  documentData(path?: string): DocumentData;
  loadDocument(data: DocumentData, path: string | null): boolean;
  newDocument(): void;
  markSaved(path: string): void;
  /** the document counts as saved (written under a name given apart from its path) */
  markClean(): void;
  /** the unit a new document starts with, which is no change to it */
  setStartingUnits(unit: LenUnit): void;
  /** the marker steps past the feature just inserted before it (nothing at the end) */
  advanceMarker(): void;
  /** the marker steps back over a feature removed before it (nothing at the end) */
  retreatMarker(): void;
  /**
   * The part's newest step taken back without a redo: the list, history and marker as they were
   * before it (a sketch started and left empty goes with the step that created it).
   */
  dropNewestStep(features: Feature[], past: Feature[][], marker: number | null): void;
  /** the newest step stands for a further change too: the list replaced, relinked, with no new step */
  amendNewestStep(features: Feature[]): void;
  /** the feature list with its references followed onto a newer result: no undo step, unsaved */
  followFeatures(features: Feature[]): void;
  /** the looks moved from body indexes onto body keys: what the file meant, so no change */
  moveLooks(appearances: Record<string, string>): void;
  /** the hidden bodies moved onto the bodies that bear their keys now: no change to the document */
  moveHiddenBodies(hidden: number[]): void;
}

/** What the assembly shows and edits through the design store (hostedSlice.ts). */
export interface HostedActions {
  /** the composed scene as the result; `appearances` when its looks changed */
  showComposed(result: RebuildResult, appearances?: Record<string, string>): void;
  /** another environment's document takes the store: its units, no part, saved */
  holdDocument(units: LenUnit): void;
  /** a part opened for editing in place, with its rebuild result, at rest and without history */
  openPartInPlace(
    part: Pick<DocumentFields, 'features' | 'appearances' | 'hiddenBodies' | 'marker' | 'material'> &
      Partial<Pick<DocumentFields, 'sheet'>>,
    result: RebuildResult | null,
  ): void;
  /** the part edited in place goes back: no features, no history, nothing running */
  closePartInPlace(): void;
}

export interface ResultActions {
  setResult(result: RebuildResult | null, preview: boolean): void;
  setRebuilding(flag: boolean): void;
  /** no result and no bodies shown */
  clearResult(): void;
  /** the bodies before the running command's draft, which it picks on (null: none) */
  setBaseMeshes(meshes: BodyMesh[] | null): void;
}

export interface SketchActions {
  /**
   * Stores a solved working sketch; unless `record` is false or it is the current one, the
   * sketch it replaces goes into the sketch's undo history.
   */
  storeSketch(sketch: SketchData, dof: number, solveOk: boolean, record?: boolean): void;
  /**
   * Moves the working sketch one step along its history and clears the sketch selection; gives
   * the restored sketch (for the sketcher to solve), or null when there was no step to take.
   */
  stepSketch(back: boolean): SketchData | null;
  /**
   * The sketcher opens sketch `id` for editing with `tool` taken up: its history, selection and
   * prompt start empty; `also` carries the marker past a sketch just inserted, or the solve state.
   */
  openSketchEdit(
    id: string,
    sketch: SketchData,
    tool: SketchTool,
    also?: { marker?: number | null; solveOk?: boolean },
  ): void;
  /** the sketcher leaves sketch mode: no sketch open, its tool and prompt put down */
  leaveSketchEdit(): void;
  /** what the open sketch's tool asks for next, shown on the tool card (null: nothing) */
  setSketchPrompt(prompt: SketchPrompt | null): void;
  /** the sketch tool is put down for Select, the sketch selection kept */
  dropSketchTool(): void;
  /** writes the open sketch back into its feature and leaves sketch mode (the sketcher's) */
  finishSketch(): void;
  /** leaves sketch mode without writing the open sketch back (the sketcher's) */
  cancelSketch(): void;
  /** opens a stored sketch for editing (the sketcher's) */
  editSketch(id: string): void;
  /** runs an operation of the open sketch editor by name (Auto Constrain, Delete, OK …) */
  sketchOp(name: string): void;
}

/** The feature-list edits of the browser, the timeline and the file commands, and the selection. */
export interface FeatureEditActions {
  /**
   * Changes the selection by one item: true toggles it, "add" and "remove" only add or remove,
   * false makes it the only selection (or clears it when it already was).
   */
  select(item: Sel, additive: boolean | 'add' | 'remove'): void;
  clearSelection(): void;
  /** nothing selected: neither in the view nor in the browser or the timeline */
  selectNothing(): void;
  /** the feature selected in the browser or the timeline, or none */
  selectFeature(id: string | null): void;
  /** removes a feature as one undo step; a marker behind it moves one back, a command editing it ends */
  deleteFeature(id: string): void;
  toggleSuppress(id: string): void;
  /** shows or hides a drawn-only feature, without an undo step or an unsaved mark */
  toggleHidden(id: string): void;
  renameFeature(id: string, name: string): void;
  /** adds an imported STEP body at the marker */
  addImport(path: string): void;
  /** adds a part derived from another design or STEP file at the marker */
  addDerive(path: string): void;
}

/** The running command: starting, editing, confirming and leaving it. */
export interface CommandActions {
  /**
   * Starts a new command of `kind` from its default draft (with the preset's fields over it),
   * replacing a running one; refused with a message (and false) while the part lacks the body or
   * sketch the kind needs, leaving a running command as it was.
   */
  startCommand(kind: CommandKind, preset?: Partial<Feature>): boolean;
  /** starts extrude, revolve, sweep or loft making a surface body; false when refused */
  startSurface(kind: 'extrude' | 'revolve' | 'sweep' | 'loft'): boolean;
  /** edits a feature in the command of its kind (a sketch in the sketcher, a form in its environment) */
  editFeature(id: string): void;
  /**
   * Confirms the command as one undo step, or refuses with a message. While the draft's preview
   * is being rebuilt it decides once that rebuild has delivered.
   */
  okCommand(): void;
  /**
   * Puts the patch's fields into the draft, each replaced whole; a 3D sketch's draft before the
   * change goes into the command's draft history unless `record` is false. Nothing without a command.
   */
  updateDraft(patch: Partial<Feature>, record?: boolean): void;
  /** a 3D sketch's draft replaced by its editor (solved), the draft before it kept for undo */
  recordDraftStep(draft: Feature): void;
  /** a 3D sketch's draft with a point deleted, recorded for undo, no point selected */
  deleteDraftPoint(draft: Feature): void;
  /** undo (`back`) or redo along the running command's draft history; nothing without a step */
  stepCommandDraft(back: boolean): void;
  /** the point of a 3D sketch's draft that its rows edit, or none */
  selectDraftPoint(index: number | undefined): void;
  /**
   * The profile a command picked by itself at its start becomes the user's pick: the start no
   * longer holds it, so the command no longer counts it as picked for the user.
   */
  claimAutoPick(): void;
  /** what the 3D view lets the user click next; nothing without a command */
  setPick(mode: PickMode): void;
  /** ends the command (or the choice of a sketch plane) without a commit */
  cancelCommand(): void;
}

/** Starting a sketch from the model, and the open sketch's tool and selection. */
export interface SketchPlaneActions {
  /**
   * Ends what runs and starts a sketch on the selected plane or planar face, or asks for one;
   * `tool` is the sketch tool to take up once the sketch is open.
   */
  beginSketchPlanePick(tool?: SketchTool): void;
  /** the choice of a sketch plane stops waiting, the planes shown and the prompt left to their owners */
  stopPlanePick(): void;
  /** in a sketch, takes up the tool; outside one, first starts a sketch */
  setSketchTool(tool: SketchTool): void;
  /** the origin planes shown or hidden */
  toggleOriginPlanes(): void;
  setSketchSel(ids: string[]): void;
}

/** The kinds of new design that are a part: a plain one, a sheet-metal part, a mesh document. */
export type NewPartKind = 'part' | 'sheet' | 'mesh';

/** Requests for the file operations, which the composition root installs (fileSlice.ts). */
export interface FileActions {
  /** opens the new-design dialog */
  newDesign(): void;
  /**
   * Opens a new part of that kind in a tab of its own, the active document parked; false when no
   * tabs are installed to open it in.
   */
  newPartTab(kind: NewPartKind): boolean;
  openFile(): Promise<void>;
  /** opens a design file in a tab of its own, or shows the tab that has it */
  openFileAt(path: string): Promise<void>;
  saveFile(saveAs?: boolean): Promise<void>;
  /** asks for a part or STEP file and derives it into the active part */
  deriveFile(): Promise<void>;
  /** asks for a STEP or Inventor file and adds it as an import feature */
  importStepFile(): Promise<void>;
  /** asks for a path and exports the part as STEP, IGES or STL */
  exportFile(format: ExportFormat): Promise<void>;
  /** checks for a newer version of the program and says what it found */
  checkUpdates(): Promise<void>;
  /** asks for a path and writes the sheet-metal flat pattern as DXF */
  exportFlatPattern(): Promise<void>;
  /** asks for a path and saves the 3D view's picture as PNG */
  saveRenderFile(): Promise<void>;
}

export interface SessionActions {
  toast(text: string, level?: 'info' | 'error'): void;
  /** the status bar's message goes */
  clearMessage(): void;
  requestView(name: string): void;
  setEnv(env: Env): void;
  startMeasure(): void;
  addMeasurePoint(p: V3, label: string, normal?: V3): void;
  /** the measurement ends */
  endMeasure(): void;
  /** a panel of the right-hand side takes over: the running command and measurement end */
  showPanel(panel: SettingsFields['panel']): void;
  /**
   * The one rule for a change the design store does not hold (the meshes, the drawings): it
   * marks the document unsaved.
   */
  markUnsaved(): void;
  /** names the document after a file it was saved to, without saying it is saved */
  nameDocument(path: string | null, docName: string): void;
}

export interface SettingsActions {
  setOptions(patch: Partial<AppOptions>): void;
  setView(patch: Partial<ViewSettings>): void;
  setRender(patch: Partial<RenderSettings>): void;
  setDialog(dialog: SettingsFields['dialog']): void;
  setPanel(panel: SettingsFields['panel']): void;
  setAnalysis(analysis: SettingsFields['analysis']): void;
  setSectionOffset(offset: number): void;
  /** what the view says of the graphics it runs on */
  setRendererInfo(info: string): void;
  /** the left button's navigation mode in the view; null for none */
  setNavMode(mode: SettingsFields['navMode']): void;
  /** the bodies' display matrices while a drive moves them; empty puts every body at rest */
  setBodyPoses(poses: SettingsFields['bodyPoses']): void;
}

export interface StoreState
  extends
    DocumentFields,
    WorkingFields,
    SessionFields,
    SettingsFields,
    DocumentActions,
    ResultActions,
    SketchActions,
    FeatureEditActions,
    CommandActions,
    SketchPlaneActions,
    FileActions,
    SessionActions,
    SettingsActions,
    HostedActions {}
