// The workbench's input router: the only listeners for keys on the window. Each key press is
// offered, in this order, to an open menu or modal dialog, to the active environment (the open
// sketch, the drawing, the mesh fit tool) and then to the action registry. The first two look
// before the page's own handlers do (the window's capture phase), as an open menu must see Escape
// before any field; the registry comes after them (the bubble phase), so a field or a focused
// control keeps its keys. The registry orders the shortcuts as the environments take keys: the
// Ctrl chords everywhere, the drawing, a measurement, the render studio, a running command, the
// open sketch, the view, the model at rest.
//
// Whoever needs to know that Ctrl is held (the view's profile hover) watches the modifiers that
// this router notes (`watchModifiers` in the input registry) instead of listening itself. The
// protections keep the web view's own context menu (which offers Reload and would discard unsaved
// work) and its reload keys away from the user, outside text fields for the menu and everywhere
// for the keys.
import { actionForKey, runAction, type KeyPress } from '../../model/actions';
import { isTextField, keysHeld, noteModifiers, offerKey, ownsKeys } from '../../model/input';
import { useStore } from '../../model/store';

export { isTextField };

/**
 * The first look at a key press: Escape ends the view's navigation mode whoever takes it, then an
 * open menu or dialog and the active environment may take the key, before the page's handlers.
 */
export function offerFirst(e: KeyboardEvent): void {
  const state = useStore.getState();
  if (e.key === 'Escape' && state.navMode) state.setNavMode(null);
  if (offerKey(e, useStore.getState())) {
    e.preventDefault();
    e.stopPropagation();
  }
}

function pressOf(e: KeyboardEvent): KeyPress {
  return { key: e.key, code: e.code, ctrlKey: e.ctrlKey, altKey: e.altKey, shiftKey: e.shiftKey };
}

/** Routes one key press of the window to the action it stands for now. */
export function routeKey(e: KeyboardEvent): void {
  // on Linux the Super key belongs to the desktop and is no shortcut modifier
  if (e.metaKey) return;
  if (ownsKeys(e.target)) return;

  const state = useStore.getState();
  if (keysHeld()) {
    // behind a modal dialog no shortcut acts; the browser still gets none of the workbench's chords
    if (e.ctrlKey && actionForKey(pressOf(e), state)) e.preventDefault();
    return;
  }
  if (e.ctrlKey) {
    // Ctrl chords are the workbench's wherever they are bound, even when the action cannot run
    // now: the browser's own (save page, open file, new window) must never take them
    const action = actionForKey(pressOf(e), state);
    if (!action) return;
    e.preventDefault();
    runAction(action.id, { via: 'key' });
    return;
  }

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
  win.addEventListener('keydown', offerFirst, true);
  win.addEventListener('keydown', routeKey);
  win.addEventListener('keydown', noteModifiers, true);
  win.addEventListener('keyup', noteModifiers, true);
  return () => {
    win.removeEventListener('contextmenu', keepMenuToTextFields, true);
    win.removeEventListener('keydown', swallowReload, true);
    win.removeEventListener('keydown', offerFirst, true);
    win.removeEventListener('keydown', routeKey);
    win.removeEventListener('keydown', noteModifiers, true);
    win.removeEventListener('keyup', noteModifiers, true);
  };
}
