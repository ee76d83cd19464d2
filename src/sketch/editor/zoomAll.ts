// Zoom All while a sketch is open: frames the sketch together with the part's bodies. A sketch
// without entities leaves the view as it is.
import type { Scene } from '../../viewport/Scene';
import type { OpenSketchEditor } from './current';

export function zoomAllInSketch(scene: Scene, editor: OpenSketchEditor): void {
  const box = editor.worldBounds();
  if (box.isEmpty()) return;
  scene.fitBox(box.union(scene.bounds()));
}
