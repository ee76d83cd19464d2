// The 3D scene as the command picking rules see it, and the host they start sketches through.
// The scene answers screen points relative to its host element; the rules work in the client
// pixels that picks take, so the adapter adds the host's position.
import { runAction } from '../../model/actions';
import { sketchHooks } from '../../model/store';
import type { PickHost, RuleBody, RuleScene } from '../rules';
import type { Scene } from '../Scene';

/** The bodies of each pick-body list as the rules read them, made once per list. */
const ruleBodies = new WeakMap<readonly unknown[], readonly RuleBody[]>();

export function ruleSceneOf(scene: Scene, host: HTMLElement): RuleScene {
  return {
    pickBodies: () => {
      const objs = scene.pickBodies();
      let bodies = ruleBodies.get(objs);
      if (!bodies) ruleBodies.set(objs, (bodies = objs.map((b) => b.data)));
      return bodies;
    },
    pick: (x, y, want) => scene.pick(x, y, want),
    snapVertex: (x, y, extra, radius) => scene.snapVertex(x, y, extra, radius),
    toScreen: (p) => {
      const at = scene.toScreen(p);
      const r = host.getBoundingClientRect();
      return { x: at.x + r.left, y: at.y + r.top };
    },
    cursorRay: (x, y) => scene.cursorRay(x, y),
    viewDir: () => scene.viewDir(),
  };
}

export function pickHostOf(scene: Scene, host: HTMLElement): PickHost {
  return {
    scene: ruleSceneOf(scene, host),
    startSketch: (plane, on) => {
      // without a sketcher the entry says that sketching is not there yet
      const start = sketchHooks().start;
      if (start) start(plane, on);
      else runAction('menu.newSketch', { via: 'click' });
    },
  };
}
