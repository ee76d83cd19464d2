// The frame's window listeners: the global shortcuts and the web view's protections.
//
// Shortcuts go through the action registry: a key press finds the action its live key scopes
// bind (the registry orders them as the environments take keys: the Ctrl chords everywhere, the
// drawing, a measurement, the render studio, a running command, the open sketch, the view, the
// model at rest) and runs it as reached by a key. Editors that keep state the store does not
// (the assembly, the mesh fit tool, the sketch editor) are offered their keys first, in the order
// the frame gives them, once they install a taker.
//
// The protections keep the web view's own context menu (which offers Reload and would discard
// unsaved work) and its reload keys away from the user, outside text fields for the menu and
// everywhere for the keys.
import { actionForKey, runAction, type KeyPress } from '../../model/actions';
import { useStore } from '../../model/store';

/** Editors that may take a key before the registry; each answers whether it took it. */
export interface KeyTakers {
  /** the assembly's own key handling, at its top level */
  assembly?: (e: KeyboardEvent) => boolean;
  /** Escape while the mesh fit tool is active */
  meshFitEscape?: () => boolean;
  /** Enter in the open sketch editor (ends a spline, confirms a typed value) */
  sketchEnter?: () => boolean;
  /** Escape in the open sketch editor (drops the tool's step in progress) */
  sketchEscape?: () => boolean;
  /** the sketch editor's dynamic input, which takes digits and the like while a tool runs */
  sketchInput?: (e: KeyboardEvent) => boolean;
}

let takers: Readonly<KeyTakers> = {};

/** Installs the editors' key takers, replacing those installed before. */
export function installKeyTakers(next: KeyTakers): void {
  takers = { ...next };
}

/** A text field: an input, a text area or editable content, where keys and menus are the field's. */
export function isTextField(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  if (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA') return true;
  if ((target as HTMLElement).isContentEditable) return true;
  const host = target.closest('[contenteditable]');
  return host !== null && host.getAttribute('contenteditable') !== 'false';
}

/** Where a key belongs to the element: a text field or a choice list. */
function ownsKeys(target: EventTarget | null): boolean {
  return isTextField(target) || (target instanceof Element && target.tagName === 'SELECT');
}

function pressOf(e: KeyboardEvent): KeyPress {
  return { key: e.key, ctrlKey: e.ctrlKey, altKey: e.altKey, shiftKey: e.shiftKey };
}

/** Routes one key press of the window to the action it stands for now. */
export function routeKey(e: KeyboardEvent): void {
  // on Linux the Super key belongs to the desktop and is no shortcut modifier
  if (e.metaKey) return;
  if (ownsKeys(e.target)) return;
  if (takers.assembly?.(e)) return;

  const state = useStore.getState();
  if (e.ctrlKey) {
    // Ctrl chords are the workbench's wherever they are bound, even when the action cannot run
    // now: the browser's own (save page, open file, new window) must never take them
    const action = actionForKey(pressOf(e), state);
    if (!action) return;
    e.preventDefault();
    runAction(action.id, { via: 'key' });
    return;
  }

  if (e.key === 'Escape' && takers.meshFitEscape?.()) return;
  if (e.key === 'Enter' && takers.sketchEnter?.()) return;
  if (e.key === 'Escape' && takers.sketchEscape?.()) return;
  if (state.mode === 'sketch' && takers.sketchInput?.(e)) return;

  const action = actionForKey(pressOf(e), state);
  // a key meant for a state that does not hold (Delete with nothing selected) keeps its default
  if (action && runAction(action.id, { via: 'key' }).ran) e.preventDefault();
}

/** F5 and Ctrl+R (or Cmd+R) reload the web view: never, not even from a text field. */
export function swallowReload(e: KeyboardEvent): void {
  if (e.key === 'F5' || ((e.ctrlKey || e.metaKey) && (e.key === 'r' || e.key === 'R'))) {
    e.preventDefault();
    e.stopPropagation();
  }
}

/** The web view's context menu stays in text fields (Copy, Paste) and nowhere else. */
export function keepMenuToTextFields(e: MouseEvent): void {
  if (!isTextField(e.target)) e.preventDefault();
}

/** Installs the frame's window listeners; gives the function that removes them. */
export function installFrameListeners(win: Window = window): () => void {
  win.addEventListener('contextmenu', keepMenuToTextFields, true);
  win.addEventListener('keydown', swallowReload, true);
  win.addEventListener('keydown', routeKey);
  return () => {
    win.removeEventListener('contextmenu', keepMenuToTextFields, true);
    win.removeEventListener('keydown', swallowReload, true);
    win.removeEventListener('keydown', routeKey);
  };
}
