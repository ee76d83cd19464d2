// Drive: runs one driving dimension of the open sketch from a start to an end value, frame by
// frame, solving the sketch at every value, so a mechanism drawn in the sketch moves. The panel
// (src/components/sketch/SketchDrivePanel.tsx) reads and changes the run through `useSketchDrive`.
// Frames never make undo steps, and closing the panel puts the dimension's value back.
import { create } from 'zustand';
import { useStore, type StoreState } from '../../../model/store';
import type { SketchData, SkConstraint } from '../../../model/types';
import { isDimension } from '../../dims';
import { setSketch } from '../session';

export const NO_DRIVING_DIM = 'Select a driving dimension to drive (an angle or length)';
export const DRIVE_STOPPED = 'Drive stopped: the mechanism cannot move further';

/** One step lasts this long (about 60 steps a second); a late frame takes as many steps as intervals have passed. */
const STEP_MS = 16.7;

/** The fields of a run: values in mm or degrees. */
export interface DriveSetup {
  start: number;
  end: number;
  /** frame steps per run from start to end */
  steps: number;
  /** runs */
  repeat: number;
  /** start → end → start in each run */
  cycle: boolean;
}

export interface DriveState extends DriveSetup {
  dimId: string;
  title: string;
  kind: 'angle' | 'length';
  /** the dimension's value before driving */
  before: number;
  /** position: 0 .. span */
  t: number;
  /** the value the dimension has now */
  value: number;
  /** +1 forward, −1 reverse, 0 paused */
  dir: -1 | 0 | 1;
}

/** The end of a run's position: repeat runs, each there and back when cycling. */
export const spanOf = (d: DriveSetup): number => Math.max(1, Math.round(d.repeat)) * (d.cycle ? 2 : 1);

/** The value at position `t`. */
export function valueAt(d: DriveSetup, t: number): number {
  const period = d.cycle ? 2 : 1;
  let u = t % period;
  // the very end of a run is its end, not the next run's start
  if (u === 0 && t > 0) u = period;
  if (d.cycle && u > 1) u = 2 - u;
  return d.start + (d.end - d.start) * u;
}

/** The defaults for a dimension: start at its value, end 360° further or at twice the length. */
export function driveDefaults(c: SkConstraint): DriveSetup & { kind: 'angle' | 'length' } {
  const v = c.value ?? 0;
  const angle = c.kind === 'angle';
  return {
    kind: angle ? 'angle' : 'length',
    start: v,
    end: angle ? v + 360 : 2 * v,
    steps: angle ? 180 : 60,
    repeat: 1,
    cycle: false,
  };
}

const blank = (): { drive: DriveState | null } => ({ drive: null });

export const useSketchDrive = create<{ drive: DriveState | null }>(blank);

const st = (): StoreState => useStore.getState();
const drive = (): DriveState | null => useSketchDrive.getState().drive;
const put = (patch: Partial<DriveState>): void => {
  const d = drive();
  if (d) useSketchDrive.setState({ drive: { ...d, ...patch } });
};

/** The sketch with the dimension at `value`, solved and shown without an undo step; false when it cannot be solved. */
function setValue(id: string, value: number): boolean {
  const s = st().sketch;
  if (!s) return false;
  const next: SketchData = {
    ...s,
    constraints: s.constraints.map((c) => (c.id === id ? { ...c, value } : c)),
  };
  return setSketch(next, [], false);
}

/** The dimension to drive: the given one, else the first selected driving dimension. */
export function drivableDim(s: SketchData, selection: readonly string[], id?: string): SkConstraint | null {
  const ok = (c: SkConstraint | undefined): c is SkConstraint => !!c && isDimension(c) && !c.driven;
  if (id) {
    const c = s.constraints.find((k) => k.id === id);
    return ok(c) ? c : null;
  }
  for (const sid of selection) {
    const c = s.constraints.find((k) => k.id === sid);
    if (ok(c)) return c;
  }
  return null;
}

/** Opens the drive panel for a dimension (a running drive is closed first, its value restored). */
export function openDrive(c: SkConstraint): void {
  closeDrive();
  const d = driveDefaults(c);
  useSketchDrive.setState({
    drive: {
      ...d,
      dimId: c.id,
      title: c.name ? `Drive ${c.name}` : 'Drive dimension',
      before: c.value ?? 0,
      value: c.value ?? 0,
      t: 0,
      dir: 0,
    },
  });
  watchSketch();
}

/** Changes fields of the run. */
export function setDriveFields(patch: Partial<DriveSetup>): void {
  put(patch);
}

/** Advances the run by `steps` frame steps; answers false when it stopped. */
export function stepDrive(steps = 1): boolean {
  const d = drive();
  if (!d || !d.dir) return false;
  const span = spanOf(d);
  const t = Math.min(span, Math.max(0, d.t + (d.dir * steps) / Math.max(1, Math.round(d.steps))));
  const value = valueAt(d, t);
  if (!setValue(d.dimId, value)) {
    put({ dir: 0 });
    st().toast(DRIVE_STOPPED, 'error');
    return false;
  }
  const finished = (d.dir > 0 && t >= span) || (d.dir < 0 && t <= 0);
  put({ t, value, dir: finished ? 0 : d.dir });
  return !finished;
}

/** Runs forward (+1) or in reverse (−1) from where the run stands. */
export function playDrive(dir: 1 | -1): void {
  const d = drive();
  if (!d) return;
  const span = spanOf(d);
  // a run that reached its end starts again; reverse stops at the start
  if (dir < 0 && d.t <= 0) return;
  put({ dir, t: dir > 0 && d.t >= span ? 0 : d.t });
  loop();
}

export function pauseDrive(): void {
  put({ dir: 0 });
}

/** Pauses and sets the start value. */
export function driveToStart(): void {
  const d = drive();
  if (!d) return;
  put({ dir: 0, t: 0, value: d.start });
  setValue(d.dimId, d.start);
}

/** Closes the panel; the dimension gets back the value it had, unless `restore` is false. */
export function closeDrive(restore = true): void {
  const d = drive();
  if (!d) return;
  useSketchDrive.setState(blank());
  unwatch?.();
  unwatch = null;
  if (restore && st().sketch?.constraints.some((c) => c.id === d.dimId)) setValue(d.dimId, d.before);
}

// ---- animation frames ----

let frame: number | null = null;
let last = 0;

function loop(): void {
  const raf = globalThis.requestAnimationFrame;
  if (frame !== null || !raf) return;
  last = performance.now();
  const tick = (now: number): void => {
    frame = null;
    // a display faster than 60 Hz waits for the next step's time
    const steps = Math.floor((now - last) / STEP_MS);
    if (steps < 1) {
      frame = raf(tick);
      return;
    }
    last = now;
    if (stepDrive(steps)) frame = raf(tick);
  };
  frame = raf(tick);
}

// ---- the sketch closing under a running drive ----

let unwatch: (() => void) | null = null;

/** Leaving the sketch, or losing the dimension, closes the drive without restoring. */
function watchSketch(): void {
  unwatch?.();
  unwatch = useStore.subscribe((now) => {
    const d = drive();
    if (!d) return;
    if (now.mode !== 'sketch' || !now.sketch?.constraints.some((c) => c.id === d.dimId)) closeDrive(false);
  });
}
