import * as THREE from 'three';
import { describe, expect, it } from 'vitest';
import type { FrameTaker } from '../frameTaker';
import { TakenFrames } from './takenFrames';

/** A taker that records every set of bodies it is told of. */
function recordingTaker(open = true) {
  const told: { meshes: number; looks: [number, string][] }[] = [];
  const taker: FrameTaker = {
    open,
    refining: false,
    setBodies: (meshes, looks) => told.push({ meshes: meshes.length, looks: [...looks] }),
    resized: () => {},
    cameraChanged: () => {},
    frame: () => false,
    still: () => {},
  };
  return { taker, told };
}

function bodies() {
  const state = { appearances: new Map<number, string>(), meshes: [new THREE.Mesh(), new THREE.Mesh()] };
  return {
    state,
    source: {
      meshes: () => state.meshes,
      get appearances() {
        return state.appearances;
      },
    },
  };
}

describe('frames taken by another drawing', () => {
  it('tells the taker of new appearances only when their content changes', () => {
    const { state, source } = bodies();
    const frames = new TakenFrames(source);
    const { taker, told } = recordingTaker();
    state.appearances = new Map([[0, 'steel']]);
    frames.handTo(taker, () => {});
    expect(told).toEqual([{ meshes: 2, looks: [[0, 'steel']] }]);

    // the same ids in a new map and another order: nothing to tell
    state.appearances = new Map([[0, 'steel']]);
    frames.appearancesChanged();
    expect(told).toHaveLength(1);

    state.appearances = new Map([
      [1, 'brass'],
      [0, 'steel'],
    ]);
    frames.appearancesChanged();
    state.appearances = new Map([
      [0, 'steel'],
      [1, 'brass'],
    ]);
    frames.appearancesChanged();
    expect(told.map((t) => t.looks)).toEqual([
      [[0, 'steel']],
      [
        [1, 'brass'],
        [0, 'steel'],
      ],
    ]);

    // new bodies are always told
    state.meshes = [new THREE.Mesh()];
    frames.bodiesChanged();
    expect(told.at(-1)!.meshes).toBe(1);
  });

  it('gives the frames back only to the taker that still has them', () => {
    const { source } = bodies();
    const frames = new TakenFrames(source);
    const first = recordingTaker();
    const second = recordingTaker();
    let takenBack = 0;
    const giveBackFirst = frames.handTo(first.taker, () => takenBack++);
    const giveBackSecond = frames.handTo(second.taker, () => takenBack++);
    giveBackFirst();
    expect(frames.open).toBe(second.taker);
    expect(takenBack).toBe(0);
    giveBackSecond();
    expect(frames.open).toBeNull();
    expect(takenBack).toBe(1);
    frames.bodiesChanged();
    expect(second.told).toHaveLength(1);
  });

  it('draws itself while its taker is closed', () => {
    const { source } = bodies();
    const frames = new TakenFrames(source);
    frames.handTo(recordingTaker(false).taker, () => {});
    expect(frames.open).toBeNull();
  });
});
