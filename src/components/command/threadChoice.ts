// A standard thread as the dialogs choose it, the table entry a choice stands for, the choice a
// Thread feature stores (older files name only the thread), and the one-line summary of a choice.
import {
  designation,
  findThread,
  nearestThread,
  seriesKey,
  threadByName,
  threadSizes,
  threadsOfSize,
  type ThreadSpec,
  type ThreadStandard,
} from '../../model/threads';
import type { LenUnit, ThreadFeature } from '../../model/types';

export interface ThreadChoice {
  standard: ThreadStandard;
  size: string;
  /** the series key: "Coarse", "Fine 1.25", "UNC", "8UN" ... */
  series: string;
  /** the tolerance class; empty = the usual one */
  cls: string;
}

/** The entry a choice names, or the standard's first thread when its size is not in the table. */
export function specOf(choice: ThreadChoice): ThreadSpec {
  return (
    findThread(choice.standard, choice.size, choice.series) ??
    threadsOfSize(choice.standard, threadSizes(choice.standard)[0])[0]
  );
}

/** A class suffix such as "-6g" or "-2B" at the end of a designation. */
const CLASS_SUFFIX = /-\d[A-Za-z]$/;

/** The thread a Thread feature stores, read from its name and radius when it is an older one. */
export function threadChoiceOf(f: ThreadFeature): ThreadChoice {
  if (f.standard && f.size) return { standard: f.standard, size: f.size, series: f.series ?? '', cls: f.cls ?? '' };
  const named = threadByName(f.designation.replace(CLASS_SUFFIX, ''));
  // nearest by major diameter: a hole's radius is about 0.85 of its thread's
  const t = named ?? nearestThread('iso', f.external ? 2 * f.radius : (2 * f.radius) / 0.85, true);
  return { standard: t.standard, size: t.size, series: seriesKey(t), cls: '' };
}

/** Rounded to k decimals and written without trailing zeros. */
const short = (v: number, k: number) => String(Number(v.toFixed(k)));

/** Millimetres as inches with four decimals at most. */
const inches = (mm: number) => `${short(mm / 25.4, 4)} in`;

export function pitchText(t: ThreadSpec): string {
  return t.tpi !== undefined ? `${short(t.tpi, 1)} TPI (${short(t.pitch, 3)} mm)` : `${t.pitch} mm`;
}

export function drillText(t: ThreadSpec, unit: LenUnit): string {
  if (t.tapDrillName) return `${t.tapDrillName} (${inches(t.tapDrill)})`;
  return unit === 'in' ? inches(t.tapDrill) : `${t.tapDrill} mm`;
}

/** "M8x1.25-6g · pitch 1.25 mm · tap drill 6.8 mm" */
export function threadSummary(t: ThreadSpec, cls: string, unit: LenUnit): string {
  return `${designation(t, cls)} · pitch ${pitchText(t)} · tap drill ${drillText(t, unit)}`;
}
