// What a finished part rebuild brings back into the document besides the result itself: hidden
// bodies follow their body keys to new indices, sketches on faces and work geometry move to where
// the kernel found their faces and edges again, and the first failing feature is told in the
// status bar. The follow-ups change the feature list without an undo step and leave redo alone;
// they change nothing unless something moved beyond the tolerances, so the rebuild that a
// follow-up causes finds nothing more to move and the chain ends there.
import { followModel, relink, type StoreState } from '../model/store';
import type { FeatureStatus, RebuildResult } from '../model/report';
import type { Feature, SketchFeature, V3 } from '../model/types';

type Store = { getState(): StoreState };

/**
 * A face point or plane origin closer than this to where the sketch already stands has not moved
 * (mm; the tolerance `followModel` uses for points).
 */
const MOVE_TOLERANCE = 1e-4;

function sameList(a: readonly number[], b: readonly number[]): boolean {
  return a.length === b.length && a.every((v, i) => v === b[i]);
}

/**
 * Hidden bodies keep their bodies: the keys the hidden indices had in the result the rebuild
 * started from, found again among the new bodies. A body without a key leaves the list as it is.
 */
export function followHiddenBodies(store: Store, before: RebuildResult | null, result: RebuildResult): void {
  const hidden = store.getState().hiddenBodies;
  if (!before || hidden.length === 0 || !result.bodies.every((b) => !!b.key)) return;
  const keys = new Set<string>();
  for (const i of hidden) {
    const key = before.bodies[i]?.key;
    if (key) keys.add(key);
  }
  const next: number[] = [];
  result.bodies.forEach((b, i) => {
    if (keys.has(b.key!)) next.push(i);
  });
  if (!sameList(next, hidden)) store.getState().moveHiddenBodies(next);
}

const finitePoint = (p: readonly (number | null)[] | undefined): V3 | null =>
  Array.isArray(p) && p.length === 3 && p.every((v) => typeof v === 'number' && Number.isFinite(v)) ? (p as V3) : null;

const moved = (a: readonly number[], b: readonly number[]): boolean =>
  Math.hypot(...a.map((v, i) => v - b[i])) > MOVE_TOLERANCE;

/** Sketches attached to faces, moved to the face points the kernel reported; null when none moved. */
function followFaces(features: readonly Feature[], statuses: readonly FeatureStatus[]): Feature[] | null {
  const found = new Map<string, { origin: V3; point: V3 }>();
  for (const s of statuses) {
    const origin = finitePoint(s.planeOrigin);
    const point = finitePoint(s.attachPoint);
    if (origin && point && !found.has(s.id)) found.set(s.id, { origin, point });
  }
  if (found.size === 0) return null;
  let changed = false;
  const out = features.map((f): Feature => {
    const at = found.get(f.id);
    if (!at || f.type !== 'sketch' || !f.attach) return f;
    if (!moved(f.plane.origin, at.origin) && !moved(f.attach.point, at.point)) return f;
    changed = true;
    const sketch: SketchFeature = {
      ...f,
      plane: { ...f.plane, origin: [...at.origin] },
      attach: { ...f.attach, point: [...at.point] },
    };
    return sketch;
  });
  return changed ? out : null;
}

/** The model links of a sketch's entities as text ('' for anything else). */
function modelLinks(f: Feature | undefined): string {
  return f?.type === 'sketch'
    ? JSON.stringify(f.sketch.entities.flatMap((e) => ('srcM' in e && e.srcM ? [e.srcM] : [])))
    : '';
}

/**
 * The statuses without the references of sketches whose model links changed since the list was
 * sent: a reply answers the links it was asked about, in their order, and moves nothing else.
 */
function currentRefs(
  statuses: readonly FeatureStatus[],
  sent: readonly Feature[],
  now: readonly Feature[],
): FeatureStatus[] {
  return statuses.map((s) => {
    if (!Array.isArray(s.refs)) return s;
    const was = sent.find((f) => f.id === s.id);
    const is = now.find((f) => f.id === s.id);
    if (is?.type !== 'sketch' || modelLinks(was) === modelLinks(is)) return s;
    const stale = { ...s };
    delete stale.refs;
    return stale;
  });
}

/**
 * Moves sketches on faces, and (for the full model, with no sketch open) work geometry and
 * projected sketch geometry, to where the rebuild found their references. `sent` is the list the
 * rebuild was made from. Marks the document unsaved; no undo step.
 */
export function followFeatures(
  store: Store,
  hadCommand: boolean,
  replied: readonly FeatureStatus[],
  sent: readonly Feature[] = store.getState().features,
): void {
  const now = store.getState();
  const statuses = currentRefs(replied, sent, now.features);
  const faced = followFaces(now.features, statuses);
  let next = faced ? relink(faced) : null;
  const sketchOpen = now.mode === 'sketch' || now.editSketchId !== null;
  if (!hadCommand && !sketchOpen && statuses.some((s) => Array.isArray(s.refs))) {
    next = followModel(next ?? now.features, statuses) ?? next;
  }
  if (next) store.getState().followFeatures(next);
}

/** The store as the rebuild client's messages watch it. */
type WatchedStore = Store & { subscribe(listener: (s: StoreState) => void): () => void };

/**
 * The status-bar messages of the rebuild client, which clears only what it showed itself. A
 * feature failure waits while the user's own word on the edit stands (an info message shown since
 * the features last changed, such as "Deleted Boss  ·  Ctrl+Z brings it back"): replacing it at
 * once would hide it before it can be read. It is told when that message goes.
 */
export class RebuildMessages {
  private shown: string | null = null;
  private waiting: string | null = null;
  private unwatch: (() => void) | null = null;

  constructor(private readonly store: WatchedStore) {}

  /** Shows an error of the rebuild. */
  show(text: string): void {
    this.dropWaiting();
    this.store.getState().toast(text, 'error');
    this.shown = text;
  }

  /** Clears the message this client showed, if it still stands; any other message stays. */
  clearOwn(): void {
    const m = this.store.getState().message;
    if (this.shown !== null && m?.level === 'error' && m.text === this.shown) this.store.getState().clearMessage();
    this.shown = null;
  }

  /**
   * Tells the first failing feature other than the running command's draft (whose panel shows
   * its own failure) as "<name>: <error>"; with none, an old feature error goes. `editSeq` is the
   * store's message count when the features last changed.
   */
  tellFailures(
    features: readonly Feature[],
    statuses: readonly FeatureStatus[],
    draftId: string | null,
    editSeq: number,
  ): void {
    const failed = statuses.find((s) => !s.ok && s.id !== draftId);
    if (!failed) {
      this.dropWaiting();
      this.clearOwn();
      return;
    }
    const name = features.find((f) => f.id === failed.id)?.name || 'Feature';
    const text = `${name}: ${failed.error ?? 'Feature failed'}`;
    const now = this.store.getState();
    if (now.message?.level === 'info' && now.messageSeq > editSeq) this.tellLater(text);
    else this.show(text);
  }

  /** Stops waiting to tell a failure. */
  stop(): void {
    this.dropWaiting();
  }

  private tellLater(text: string): void {
    this.waiting = text;
    this.unwatch ??= this.store.subscribe((s) => {
      if (s.message === null && this.waiting !== null) this.show(this.waiting);
    });
  }

  private dropWaiting(): void {
    this.unwatch?.();
    this.unwatch = null;
    this.waiting = null;
  }
}
