// The contract every environment of the workbench signs: the sketch, mesh and drawing editors
// today, form, assembly and render studio as they come. An environment is one registration,
// handed to the composition root: it says when it is active, which share of the document it
// edits, which history undo steps while it is, and it is offered the keys and the view's pointer
// before the action registry (after an open menu or modal dialog). Types only: the registry and
// the routing live in `input.ts`, the window listeners in the frame's input router.
import type { UserAction } from './actions/types';
import type { DocumentPart } from './documentPart';
import type { EnvironmentId } from './environmentIds';
import type { ContextMenu } from './menu';
import type { StoreState, UndoTarget } from './store';
import type { ExportFormat } from './types';

export type { EnvironmentId } from './environmentIds';

/**
 * Where the environment's shortcuts stand while it is active: its actions bound in its own scope
 * come before the others, of which it leaves the app's alone ('app'), the app's and the view's
 * ('view'), all but part modelling's ('shared') or all ('all'). `after` puts its scope behind a
 * running measurement's or behind a running command's.
 */
export interface EnvironmentShortcuts {
  others: 'app' | 'view' | 'shared' | 'all';
  after?: 'measure' | 'command';
}

/**
 * A tab the environment adds to the ribbon: its id, its label and its body. The body is drawn by
 * the frame as a component (the environment's panels of registry buttons), so this contract needs
 * no React.
 */
export interface EnvironmentTab<Body = unknown> {
  readonly id: string;
  readonly body: Body;
}

/**
 * A screen an environment puts in a place of the frame, in the states it says. The screen is drawn
 * by the frame as a component, so this contract needs no React; none leaves the place empty.
 */
export interface FrameSlot<Screen = unknown> {
  /** whether it takes the place in this state (it may read the environment's own store) */
  shows(state: StoreState): boolean;
  readonly screen: Screen | null;
  /**
   * In the panel: the frame's appearance browser follows the screen, in its embedded form (the
   * looks of the bodies beside the environment's own settings)
   */
  readonly appearance?: boolean;
}

/** The places of the frame an environment may take from the part's own screens. */
export interface EnvironmentFrame {
  /** the left column, in place of the part's browser */
  browser?: FrameSlot;
  /** the right column under the tool card, before the running command's dialog */
  panel?: FrameSlot;
  /** the whole right column, tool card included */
  column?: FrameSlot;
  /** the view's card, in place of the 3D view */
  centre?: FrameSlot;
  /** under the view, in place of the timeline */
  timeline?: FrameSlot;
  /** over the 3D view, among the view's own overlays; nothing of the frame's is there */
  overlay?: FrameSlot;
  /** calls back when what `shows` reads outside the design store changes; gives back what stops it */
  watch?(changed: () => void): () => void;
}

/** The names of the frame's places. */
export type FramePlace = Exclude<keyof EnvironmentFrame, 'watch'>;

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
  /** the marking menu of a right click at the client point while active; null for none */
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
  /** the bodies of the ribbon tabs it brings */
  readonly tabs?: readonly EnvironmentTab[];
  /** the places of the frame it takes, each in the states it says, active or not */
  readonly frame?: EnvironmentFrame;
  /**
   * The export of the open document it makes in this state in place of the part's (an open
   * assembly exports itself), asked of every environment in order, active or not; null leaves
   * the export to the part.
   */
  exportAs?(format: ExportFormat): Promise<void> | null;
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
}
