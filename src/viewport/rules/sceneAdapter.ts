// The live scene seen as the rules' `RuleScene`: its pick bodies by their meshes, and its screen
// points in client pixels (the scene answers pixels within its host element, while its picks take
// client pixels, so the host's place on the page is added).
import type { BodyMesh } from '../../model/report';
import type { V3 } from '../../model/types';
import type { Hit, PickWant } from '../pick/types';
import type { Ray, RuleBody, RuleScene, ScreenPoint } from './scene';

/** What the adapter needs of the scene: the members the real `Scene` has. */
export interface SceneLike {
  pickBodies(): readonly { data: BodyMesh }[];
  pick(clientX: number, clientY: number, want: PickWant): Hit | null;
  snapVertex(clientX: number, clientY: number, extra?: readonly V3[], radius?: number): V3 | null;
  /** pixels within the host element */
  toScreen(p: V3): ScreenPoint;
  cursorRay(clientX: number, clientY: number): Ray;
  viewDir(): V3;
}

export function ruleSceneOf(
  scene: SceneLike,
  host: { getBoundingClientRect(): { left: number; top: number } },
): RuleScene {
  const meshesOf = new WeakMap<readonly { data: BodyMesh }[], readonly RuleBody[]>();
  return {
    pickBodies() {
      const objs = scene.pickBodies();
      let bodies = meshesOf.get(objs);
      if (!bodies) {
        bodies = objs.map((o) => o.data);
        meshesOf.set(objs, bodies);
      }
      return bodies;
    },
    pick: (x, y, want) => scene.pick(x, y, want),
    snapVertex: (x, y, extra, radius) => scene.snapVertex(x, y, extra, radius),
    toScreen(p) {
      const at = scene.toScreen(p);
      const r = host.getBoundingClientRect();
      return { x: at.x + r.left, y: at.y + r.top };
    },
    cursorRay: (x, y) => scene.cursorRay(x, y),
    viewDir: () => scene.viewDir(),
  };
}
