// The rebuild client: keeps the part's rebuild result in step with the design store. Whenever the
// features the kernel should see change, it rebuilds them, with one rebuild in flight and only the
// newest wanted state waiting, and brings what the service found back into the document. A
// rebuild that a newer wanted state supersedes is aborted, which cancels it in the service; its
// rebuilds go on a lane of this client's own, where a newer one replaces it as well. Beside
// it runs the base rebuild: for commands that pick edges or faces of the part their own preview
// changes, the part without the draft, whose meshes the 3D view picks on.
//
// Every answer is checked against the moment it arrives: one that comes while the gate is closed
// (another module owns the result), after another document became active or after the client
// stopped is dropped and does not count as built, so that state is rebuilt when it is wanted again.
import type { RebuildResult } from '../model/report';
import { effectiveFeatures, PICK_ON_BASE, useStore, type StoreState } from '../model/store';
import type { Feature } from '../model/types';
import { migrateLooks } from '../appearance/appearances';
import { rebuild as serviceRebuild, type RebuildCall } from './api';
import { followFeatures, followHiddenBodies, RebuildMessages } from './rebuilderFollow';
import { baseRequestKey, requestKey } from './rebuilderKey';

/** Rebuilds a feature list in the service. */
export type RebuildFn = (features: readonly Feature[], call?: RebuildCall) => Promise<RebuildResult>;

let gate: (() => boolean) | null = null;
let active: { recheck(): void; stop(): void } | null = null;

const gated = () => gate !== null && gate();

/**
 * Installs the test that tells whether another module owns the part store's result (an assembly
 * is shown), or removes it with null. While it answers true no rebuild starts or delivers.
 */
export function setRebuildGate(test: (() => boolean) | null): void {
  gate = test;
  active?.recheck();
}

const errorText = (e: unknown) => (e instanceof Error ? e.message : String(e));

/**
 * A wanted state: the document it belongs to and its request key. Two documents with equal
 * features are still two states, since an answer for one must never land in the other.
 */
const stateKey = (s: StoreState, list: readonly Feature[], key: (l: readonly Feature[]) => string) =>
  `${s.docGen}\n${key(list)}`;

/**
 * Starts the rebuild client on the design store: it checks at once and after every change of the
 * features, the draft or the timeline marker. Answers the function that stops it. `rebuild` is
 * the service's unless given (tests script it).
 */
export function startRebuilder(rebuild: RebuildFn = serviceRebuild): () => void {
  active?.stop();
  const store = useStore;
  const messages = new RebuildMessages(store);
  let stopped = false;
  let inFlight = false;
  let running = '';
  let pending: string | null = null;
  let last = '';
  let baseKey = '';
  let baseBusy = false;
  let abortRunning: AbortController | null = null;
  /** the store's message count when the features last changed */
  let editSeq = store.getState().messageSeq;
  const client = Math.random().toString(36).slice(2);
  const partLane = `part:${client}`;
  const baseLane = `base:${client}`;

  function check(): void {
    if (stopped) return;
    if (gated()) {
      // the first check once the gate opens rebuilds, whatever was built before
      last = '';
      pending = null;
      return;
    }
    const s = store.getState();
    const list = effectiveFeatures(s);
    const key = stateKey(s, list, requestKey);
    if (inFlight) {
      pending = key === running ? null : key;
      if (pending !== null) supersede();
    } else if (key !== last) void partRebuild(s, list, key);
  }

  /**
   * Aborts the running rebuild once the edit that superseded it is over, unless that edit went
   * back to the state being built (an undo and redo in one go).
   */
  function supersede(): void {
    const aborting = abortRunning;
    queueMicrotask(() => {
      if (pending !== null && abortRunning === aborting) aborting?.abort();
    });
  }

  async function partRebuild(s: StoreState, list: Feature[], key: string): Promise<void> {
    inFlight = true;
    running = key;
    store.getState().setRebuilding(true);
    let result: RebuildResult | null = null;
    let failure: string | null = null;
    const abort = new AbortController();
    abortRunning = abort;
    try {
      result = await rebuild(list, { lane: partLane, signal: abort.signal, path: s.path });
    } catch (e) {
      failure = errorText(e);
    }
    abortRunning = null;
    if (stopped) return;
    const delivered = !abort.signal.aborted && !gated() && store.getState().docGen === s.docGen;
    try {
      if (delivered) {
        if (result) deliver(s, list, result);
        else messages.show(`Kernel error: ${failure}`);
      }
    } finally {
      // always, so that nothing a follow-up throws stops the client; a failure counts as built,
      // so the same state is not retried, whereas a dropped answer does not
      last = delivered ? key : '';
      inFlight = false;
      store.getState().setRebuilding(false);
      // an aborted rebuild built nothing: whatever is wanted now is wanted still
      if (abort.signal.aborted && pending === null) pending = key;
      startPending();
    }
  }

  function deliver(s: StoreState, list: readonly Feature[], result: RebuildResult): void {
    const draftId = s.command?.draft.id ?? null;
    // the follow-ups below may change the features themselves; that is no edit of the user's
    const userEditSeq = editSeq;
    store.getState().setResult(result, s.command !== null);
    followHiddenBodies(store, s.result, result);
    if (s.command === null && s.marker === null) followLooks(result);
    followFeatures(store, s.command !== null, result.features, list);
    messages.tellFailures(list, result.features, draftId, userEditSeq);
  }

  /**
   * Moves the looks of an older file, keyed by body index, onto body keys once a full-model result
   * has keys for all of them. It only spells out what the file meant, so the document does not
   * count as changed.
   */
  function followLooks(result: RebuildResult): void {
    const moved = migrateLooks(store.getState().appearances, result.bodies);
    if (moved) store.getState().moveLooks(moved);
  }

  function startPending(): void {
    if (pending === null) return;
    pending = null;
    if (gated()) {
      last = '';
      return;
    }
    // the newest state, even if the store changed again after the request was queued
    const s = store.getState();
    const list = effectiveFeatures(s);
    const key = stateKey(s, list, requestKey);
    if (key !== last) void partRebuild(s, list, key);
  }

  function baseUpdate(): void {
    if (stopped || gated()) return;
    const s = store.getState();
    const cmd = s.command;
    if (!cmd || !PICK_ON_BASE.has(cmd.draft.type)) {
      baseKey = '';
      if (s.baseMeshes !== null) s.setBaseMeshes(null);
      return;
    }
    const draftId = cmd.draft.id;
    const list = effectiveFeatures(s).filter((f) => f.id !== draftId);
    const key = stateKey(s, list, baseRequestKey);
    // a change while a base rebuild runs is looked at again when it ends
    if (key === baseKey || baseBusy) return;
    baseKey = key;
    baseBusy = true;
    rebuild(list, { lane: baseLane, path: s.path }).then(
      (result) => {
        baseBusy = false;
        if (stopped) return;
        const now = store.getState();
        if (!gated() && now.docGen === s.docGen && now.command?.draft.id === draftId) {
          now.setBaseMeshes(result.meshes);
        } else {
          baseKey = '';
        }
        baseUpdate();
      },
      () => {
        // silent; the next change tries again
        baseBusy = false;
        baseKey = '';
      },
    );
  }

  const unsubscribe = store.subscribe((s, prev) => {
    const otherDocument = s.docGen !== prev.docGen;
    const features = s.features !== prev.features || s.marker !== prev.marker || otherDocument;
    if (features) editSeq = s.messageSeq;
    if (features || s.command?.draft !== prev.command?.draft) check();
    if (features || s.command !== prev.command) baseUpdate();
  });

  const self = {
    recheck() {
      check();
      baseUpdate();
    },
    stop() {
      if (stopped) return;
      stopped = true;
      unsubscribe();
      messages.stop();
      if (inFlight) store.getState().setRebuilding(false);
      if (active === self) active = null;
    },
  };
  active = self;
  self.recheck();
  return self.stop;
}
