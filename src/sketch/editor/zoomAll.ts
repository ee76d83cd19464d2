// Zoom All while a sketch is open: frames the sketch together with the part's bodies. A sketch
// without entities leaves the view as it is.
import type { Scene } from '../../viewport/Scene';
import type { SketchEditor } from './SketchEditor';

export function zoomAllInSketch(scene: Scene, editor: SketchEditor): void {
  const box = editor.worldBounds();
  if (box.isEmpty()) return;
  scene.fitBox(box.union(scene.bounds()));
}
