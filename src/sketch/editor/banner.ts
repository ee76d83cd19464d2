// The mode banner over the 3D view while a 2D sketch is open: the sketch's name and the active
// tool, and the button that finishes the sketch.
import type { ViewBanner } from '../../model/environment';
import type { StoreState } from '../../model/store';
import { toolLabel } from './toolLabel';

export function sketchBanner(s: StoreState): ViewBanner {
  const name = s.features.find((f) => f.id === s.editSketchId)?.name ?? 'Sketch';
  return {
    kind: 'sk2',
    title: '2D SKETCH',
    line: `${name}  ·  ${toolLabel(s.sketchTool)}`,
    button: { label: 'Finish Sketch', action: 'sketch.finish' },
  };
}
