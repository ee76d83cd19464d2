// How the 3D view judges a pointer release: a click, the end of a navigation drag, or nothing;
// and which selection change a click's modifier keys ask for.

export type NavigationMode = 'pan' | 'zoom' | 'orbit' | null;

/** What the view knows about one press and its release. */
export interface Release {
  /** the button pressed and the button released (0 left, 1 middle, 2 right) */
  pressButton: number;
  button: number;
  /** the pointer's travel from press to release, in CSS pixels */
  dx: number;
  dy: number;
  alt: boolean;
  navMode: NavigationMode;
  /** the sketch editor is open, and its tool */
  inSketch: boolean;
  sketchTool?: string;
}

export type ReleaseVerdict = 'click' | 'navigated' | 'drag';

/** A left drag at least this long with a navigation mode on was navigation. */
export const NAV_DRAG_PX = 5;
/** Any release other than a plain left one is a click only within this distance. */
const TIGHT_PX = 5;

/** How far a release may lie from its press and still be a click. */
export function clickTolerance(r: Pick<Release, 'button' | 'alt' | 'navMode' | 'inSketch' | 'sketchTool'>): number {
  const plainLeft = r.button === 0 && !r.alt && !r.navMode;
  if (!plainLeft) return TIGHT_PX;
  if (!r.inSketch) return 40;
  return r.sketchTool === 'select' || r.sketchTool === 'stretch' ? 5 : 16;
}

/** Judges a release: a click, a finished navigation drag, or a drag that does nothing. */
export function judgeClick(r: Release): ReleaseVerdict {
  if (r.button !== r.pressButton) return 'drag';
  const travel = Math.hypot(r.dx, r.dy);
  if (r.navMode && r.button === 0 && travel >= NAV_DRAG_PX) return 'navigated';
  return travel <= clickTolerance(r) ? 'click' : 'drag';
}

export type ClickModifier = 'remove' | 'add' | 'toggle' | 'replace';

/** The selection change a click asks for: Ctrl or Cmd removes, Shift adds, a plain click toggles in a command. */
export function clickModifier(
  keys: { ctrlKey: boolean; metaKey: boolean; shiftKey: boolean },
  inCommand: boolean,
): ClickModifier {
  if (keys.ctrlKey || keys.metaKey) return 'remove';
  if (keys.shiftKey) return 'add';
  return inCommand ? 'toggle' : 'replace';
}
