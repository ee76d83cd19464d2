// The 3D view's side of the open sketch: while the store is in sketch mode an editor exists on the
// open sketch's feature, known as the open editor; leaving the sketch disposes it and flies the
// camera back where it was (unless the options say to stay). A sketch whose feature is deleted
// while open is finished.
import { useEffect, useState, type RefObject } from 'react';
import { useStore } from '../../model/store';
import type { SketchFeature } from '../../model/types';
import type { Scene } from '../../viewport/Scene';
import { SketchEditor } from './SketchEditor';
import { openEditor, setOpenEditor } from './current';

export { openEditor } from './current';

/** Creates and disposes the sketch editor with sketch mode; gives the cursor's sketch coordinates. */
export function useSketchEditor(
  scene: Scene | null,
  host: RefObject<HTMLElement | null>,
): { x: number; y: number } | null {
  const mode = useStore((s) => s.mode);
  const editId = useStore((s) => s.editSketchId);
  const [coords, setCoords] = useState<{ x: number; y: number } | null>(null);

  useEffect(() => {
    const el = host.current;
    if (!scene || !el || mode !== 'sketch' || !editId) return;
    const feature = useStore
      .getState()
      .features.find((f): f is SketchFeature => f.id === editId && f.type === 'sketch');
    if (!feature) {
      useStore.getState().finishSketch();
      return;
    }
    const pose = scene.rig.pose();
    const editor = new SketchEditor(scene, el, feature, setCoords);
    setOpenEditor(editor);
    const unsubscribe = useStore.subscribe((now) => {
      if (now.mode === 'sketch' && !now.features.some((f) => f.id === editId)) now.finishSketch();
    });
    return () => {
      unsubscribe();
      editor.dispose();
      if (openEditor() === editor) setOpenEditor(null);
      const s = useStore.getState();
      if (s.mode !== 'sketch' && s.options.restoreViewOnExit) scene.rig.flyTo(pose, true);
      scene.request();
    };
  }, [scene, host, mode, editId]);

  return coords;
}
