// The contract every environment of the workbench signs: part modelling, sheet metal, the sketch,
// the mesh, the drawing, the form, the assembly and the render studio. An environment is one
// registration, handed to the composition root: it says when it is active, which share of the
// document it edits, which history undo steps while it is, and it is offered the keys and the
// view's pointer before the action registry (after an open menu or modal dialog). It brings its
// actions, its ribbon tabs and the places of the frame it takes, so that the frame names none.
// Types only: the registry and the routing live in `input.ts`, the window listeners in the frame's
// input router.
import type { UserAction } from './actions/types';
import type { DocumentPart } from './documentPart';
import type { Env, EnvironmentId } from './environmentIds';
import type { ContextMenu } from './menu';
import type { StoreState, UndoTarget } from './store';
import type { ExportFormat, FeatureType, SketchData } from './types';

export type { EnvironmentId } from './environmentIds';

/**
 * Where the environment's shortcuts stand while it is active: its actions bound in its own scope
 * come before the others, of which it leaves the app's alone ('app'), the app's and the view's
 * ('view') or all but part modelling's ('shared'). `after` puts its scope behind a running
 * measurement's or behind a running command's. An environment with shortcuts of its own never
 * shares part modelling's letters: those act only where no such environment is active (the part,
 * sheet metal, the mesh), so no key of the part reaches into a workspace with its own.
 */
export interface EnvironmentShortcuts {
  others: 'app' | 'view' | 'shared';
  after?: 'measure' | 'command';
}

/**
 * A tab of the ribbon: its id, its label, whether it is drawn in the accent colour while selected
 * (a contextual tab) and its body. The body is drawn by the frame as a component (the
 * environment's panels of registry buttons), so this contract needs no React.
 */
export interface RibbonTab<Body = unknown> {
  readonly id: string;
  readonly label: string;
  readonly contextual?: boolean;
  readonly body: Body;
}

/**
 * The environment's share of the ribbon. Its tabs stack on those of the environments after it in
 * priority (the part's come first); its home is the tab it asks to be selected. When an
 * environment's home changes to a tab, that tab is selected (a base's home gives way to that of
 * an environment before it that is no base, where its tab shows); when it changes to none, the first base's home is
 * selected, or, for one that keeps the user's tab, only where that tab was its home or no longer
 * shows.
 */
export interface EnvironmentRibbon {
  /**
   * The tabs in this state, from those of the environments after it: with its own added, its own
   * set in their place, or unchanged in a state where it has none. Asked of every environment,
   * active or not; what it reads outside the design store its frame's `watch` follows.
   */
  tabs?(below: readonly RibbonTab[], state: StoreState): readonly RibbonTab[];
  /** the tab it asks for in this state; null for none */
  home?(state: StoreState): string | null;
  /** a base (the part, sheet metal, an assembly): the others stand on it, and the ribbon falls back to its home */
  readonly base?: boolean;
  /** when its home goes, the user's tab stays where it still shows (an open sketch, an assembly) */
  readonly keepsUserTab?: boolean;
}

/**
 * A screen an environment puts in a place of the frame, in the states it says. The screen is drawn
 * by the frame as a component, so this contract needs no React; none leaves the place empty.
 */
export interface FrameSlot<Screen = unknown> {
  /** whether it takes the place in this state (it may read the environment's own store) */
  shows(state: StoreState): boolean;
  readonly screen: Screen | null;
}

/** The places of the frame an environment may take from the part's own screens. */
export interface EnvironmentFrame {
  /** the left column, in place of the part's browser */
  browser?: FrameSlot;
  /** the right column under the tool card, before the running command's dialog */
  panel?: FrameSlot;
  /** the whole right column, tool card included */
  column?: FrameSlot;
  /** the right column's card at rest, in place of the part's physical properties */
  properties?: FrameSlot;
  /** the view's card, in place of the 3D view */
  centre?: FrameSlot;
  /** under the view, in place of the timeline */
  timeline?: FrameSlot;
  /** the browser's title, in place of the part's name for it ("Model") */
  browserTitle?: FrameSlot;
  /** the docked tool card at the top of the right column while no command runs, in place of the part's */
  card?: FrameSlot;
  /** the hint line at the foot of the 3D view, in place of the part's */
  hint?: FrameSlot;
  /** a section of the part's browser after its bodies, drawn with every other environment's that shows */
  browserSection?: FrameSlot;
  /** a screen over the 3D view's card, drawn with every other environment's that shows, in their order */
  overlay?: FrameSlot;
  /**
   * calls back when what `shows` (or the ribbon's `tabs` and `home`) reads outside the design store
   * changes; gives back what stops it
   */
  watch?(changed: () => void): () => void;
}

/**
 * The mode banner over the 3D view's top-left corner: its kind (which colours the frame drawn round
 * the view: a 2D or 3D sketch, a work feature, another command), its title, a line about what the
 * view is busy with, and the button that ends it.
 */
export interface ViewBanner {
  kind: 'sk2' | 'sk3' | 'work' | 'cmd';
  title: string;
  line: string;
  /** the button's label and the action it runs; none while a plane is dragged */
  button?: { label: string; action: string };
}

/** The places of the frame where every environment's screen that shows is drawn, not only the first. */
export type FrameLayer = 'browserSection' | 'overlay';

/** The names of the frame's places that the first environment whose slot shows takes. */
export type FramePlace = Exclude<keyof EnvironmentFrame, 'watch' | FrameLayer>;

/**
 * A kind of file an environment opens as a document of its own (the assembly its assembly files),
 * offered by Open beside the part's design files and known by the `format` it carries.
 */
export interface EnvironmentFileKind {
  /** its name in Open's filter of every file Open takes ("Assembly") */
  readonly name: string;
  /** its own filter in the file dialogs ("Plovex Assembly", with its extension) */
  readonly filter: { readonly name: string; readonly extensions: readonly string[] };
  /** the `format` a file of the kind carries ("plovex-assembly") */
  readonly format: string;
  /**
   * Why a file of the kind just read cannot be opened (shown after "Open failed: "), or null; asked
   * before a tab takes it, so that a file that does not read changes nothing.
   */
  refuses(data: unknown): string | null;
  /** makes a file of the kind just read from `path` the active tab's document */
  load(data: unknown, path: string): void;
  /** whether the active tab's document is of the kind */
  holdsActive(): boolean;
  /**
   * The workspaces a document of the kind can be shown in, in this state (its own top level
   * stands in part modelling's place). The others are not offered, and what one of them would add
   * to the document, which a file of the kind cannot keep, goes to a part of its own (an imported
   * mesh). A part is shown in every workspace.
   */
  workspaces(state: StoreState): readonly Env[];
}

/**
 * An environment. The view it draws into is a type parameter so that this contract needs nothing
 * of the view: the view's binding hands its scene to `sceneLayer`.
 */
export interface Environment<View = unknown> {
  readonly id: EnvironmentId;
  /** whether it owns the keys, the pointer and its scene layer in this state */
  active(state: StoreState): boolean;
  /** the share of the open document it edits, parked and restored with the tab; none edits the part */
  readonly documentPart?: DocumentPart;
  /** the history undo and redo step while it has steps; registered in the environments' order */
  readonly undoTarget?: UndoTarget;
  /** a key press while active, before the action registry; answers whether it took the key */
  key?(e: KeyboardEvent): boolean;
  /**
   * A pointer event of the 3D view while active (press, move, release, leave, double click),
   * after the view's own widgets; answers whether it took the event.
   */
  pointer?(e: PointerEvent | MouseEvent): boolean;
  /**
   * The pointer goes to the environment before the view's own handling (its widgets, hover, click
   * and menu), which is skipped for every event the environment takes (the assembly's view).
   */
  readonly pointerFirst?: boolean;
  /**
   * A plain left click on the view while active (client pixels), before the running command's
   * pick; answers whether it took the click.
   */
  click?(view: View, at: { x: number; y: number }): boolean;
  /** a request to the view while active (fit, a named view…); answers whether it took it */
  viewRequest?(view: View, name: string): boolean;
  /** the view's own marking menu of the model and the thing under the cursor opens while it is active */
  readonly modelMenu?: boolean;
  /** the marking menu of a right click at the client point while active (without `modelMenu`); null for none */
  contextMenu?(clientX: number, clientY: number): ContextMenu | null;
  /**
   * Draws what the environment adds to the 3D view, active or not (the scan meshes show in the
   * model too); gives back the function that removes it. Called by the view's binding each time a
   * view is made; what follows the design store follows it through the binding's `watchStore`.
   */
  sceneLayer?(view: View): () => void;
  /**
   * Its user actions, added to the registry by the composition root: they read its own store in
   * `enabled` and `active` (with `follow`) and call its store's named actions in `perform`.
   */
  readonly actions?: readonly UserAction[];
  /** where its shortcuts (its actions' `scope` is its id) stand while it is active */
  readonly shortcuts?: EnvironmentShortcuts;
  /** its tabs, and the tab it asks for */
  readonly ribbon?: EnvironmentRibbon;
  /** the places of the frame it takes, each in the states it says, active or not */
  readonly frame?: EnvironmentFrame;
  /**
   * Rows it adds to the running command's dialog of a feature kind (the 3D sketch's constraints),
   * asked of every environment in order, active or not; the frame's rows of that kind draw them
   * where they have room for them, as a component without props (it reads the command's draft from
   * the store), so this contract needs no React.
   */
  readonly commandRows?: Readonly<Partial<Record<FeatureType, unknown>>>;
  /**
   * Solves a 2D sketch from the coordinates it is given so that its constraints and dimensions
   * hold (the drive panel's poses of a mechanism), asked of every environment in order, active or
   * not; null when they cannot all hold.
   */
  solveSketch?(sketch: SketchData): SketchData | null;
  /** the mode banner over the 3D view while active (the open sketch's name and tool); null leaves it to the frame */
  banner?(state: StoreState): ViewBanner | null;
  /**
   * The export of the open document it makes in this state in place of the part's (an open
   * assembly exports itself), asked of every environment in order, active or not; null leaves
   * the export to the part.
   */
  exportAs?(format: ExportFormat): Promise<void> | null;
  /** the kind of file it opens as a document of its own */
  readonly opens?: EnvironmentFileKind;
  /**
   * The save of the open document it makes in this state in place of the part's (an open assembly
   * saves itself as an assembly file), asked of every environment in order, active or not; null
   * leaves the save to the part. It asks for a path when the document has none or `saveAs` is set;
   * its promise answers false when nothing was saved (a cancelled dialog) and a failed write rejects.
   */
  save?(saveAs: boolean): Promise<boolean> | null;
  /**
   * The 3D view's picture as a PNG data URL, drawn and read at once, from the environment that
   * holds the live view (the render studio, which puts its traced image in it while open); null
   * when it holds none.
   */
  viewPicture?(): string | null;
  /** keeps up what the environment follows while the workbench runs; gives back what stops it */
  start?(): () => void;
  /** the environment becomes active */
  enter?(): void;
  /** the environment stops being active */
  leave?(): void;
}

/** Whoever may take a key or a press before the environments: an open menu or a modal dialog. */
export interface InputOverlay {
  /** a key press while open; answers whether it took the key */
  key(e: KeyboardEvent): boolean;
  /** a modal dialog: a key it does not take still goes no further than the page's own handlers */
  holdsKeys?: boolean;
}
