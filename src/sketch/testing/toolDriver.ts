// A pointer driver for the sketch tools' tests: a real editor core on a fresh sketch on XY, with
// clicks, drags and keys in sketch coordinates and look-ups of what the sketch holds.
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import type { SketchTool } from '../../model/session';
import { ORIGIN_PLANES, type SketchData, type SkEntity, type V2 } from '../../model/types';
import { EditorCore } from '../editor/core';
import { startSketch } from '../editor/session';

export const st = () => useStore.getState();

/** A new sketch on XY (grid snapping off) and a driver for the given tool. */
export function drive(tool: SketchTool) {
  resetStore();
  st().setOptions({ snap: { ...st().options.snap, grid: false } });
  startSketch(ORIGIN_PLANES.XY);
  const core = new EditorCore();
  core.tol = 1;
  core.wpp = 0.125;
  st().setSketchTool(tool);
  const sketch = (): SketchData => st().sketch!;
  return {
    core,
    sketch,
    use: (t: SketchTool) => {
      st().setSketchTool(t);
      core.reset();
    },
    click: (...pts: V2[]) => pts.forEach((p) => core.click(p)),
    ctrlClick: (p: V2) => core.click(p, { shift: false, ctrl: true }),
    keys: (...keys: string[]) => keys.forEach((k) => core.key(k, false)),
    drag: (from: V2, to: V2) => {
      core.down(from, false);
      core.move(to);
      core.up(to, false);
    },
    of: <K extends SkEntity['kind']>(kind: K) =>
      sketch().entities.filter((e): e is Extract<SkEntity, { kind: K }> => e.kind === kind),
    at: (id: string): V2 => {
      const p = sketch().points.find((q) => q.id === id)!;
      return [p.x, p.y];
    },
    kinds: (ref?: string) =>
      sketch()
        .constraints.filter((c) => !ref || c.refs.includes(ref))
        .map((c) => c.kind),
  };
}
