import { describe, expect, it } from 'vitest';
import type { BodyMesh } from '../../model/report';
import type { V3 } from '../../model/types';
import type { Scene } from '../Scene';
import { ruleSceneOf, type SceneLike } from './sceneAdapter';
import { FakeScene, squareBody } from './testKit';

describe('the live scene as the rules see it', () => {
  const inner = new FakeScene();
  const objs = [{ data: squareBody() as unknown as BodyMesh }];
  const live: SceneLike = {
    ...inner,
    pick: (x, y, want) => inner.pick(x, y, want),
    pickBodies: () => objs,
    toScreen: (p: V3) => ({ x: p[0], y: p[1] }),
  };
  const scene = ruleSceneOf(live, { getBoundingClientRect: () => ({ left: 250, top: 100 }) });

  it('answers screen points in client pixels, as its pick takes them', () => {
    expect(scene.toScreen([10, 20, 0])).toEqual({ x: 260, y: 120 });
  });

  it('reads the pick bodies by their meshes, the same list while the scene keeps its bodies', () => {
    expect(scene.pickBodies()[0]).toBe(objs[0].data);
    expect(scene.pickBodies()).toBe(scene.pickBodies());
  });
});

// the live scene must keep fitting what the rules read of it (checked when the types are checked)
export const liveSceneFits = (s: Scene): SceneLike => s;
