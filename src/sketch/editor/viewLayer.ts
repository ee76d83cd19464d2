// The 3D view's side of the open sketch, as the sketch environment's scene layer: while the store
// is in sketch mode an editor exists on the open sketch's feature, known as the open editor;
// leaving the sketch disposes it and flies the camera back where it was (unless the options say
// to stay). A sketch whose feature is deleted while open is finished. The editor's cursor shows in
// the corner of the view.
import { useStore } from '../../model/store';
import type { SketchFeature } from '../../model/types';
import { watchStore } from '../../viewport/binding';
import { setCursorCoords } from '../../viewport/overlays';
import type { Scene } from '../../viewport/Scene';
import { openEditor, setOpenEditor } from './current';
import { SketchEditor } from './SketchEditor';

/** Creates and disposes the sketch editor with sketch mode in this scene; gives back the removal. */
export function sketchViewLayer(scene: Scene): () => void {
  let close: (() => void) | null = null;
  const open = (editId: string): void => {
    const feature = useStore
      .getState()
      .features.find((f): f is SketchFeature => f.id === editId && f.type === 'sketch');
    if (!feature) {
      useStore.getState().finishSketch();
      return;
    }
    const pose = scene.rig.pose();
    const editor = new SketchEditor(scene, scene.host, feature, setCursorCoords);
    setOpenEditor(editor);
    const unsubscribe = useStore.subscribe((now) => {
      if (now.mode === 'sketch' && !now.features.some((f) => f.id === editId)) now.finishSketch();
    });
    close = () => {
      unsubscribe();
      editor.dispose();
      if (openEditor() === editor) setOpenEditor(null);
      const s = useStore.getState();
      if (s.mode !== 'sketch' && s.options.restoreViewOnExit) scene.rig.flyTo(pose, true);
      scene.request();
    };
  };
  const stop = watchStore(
    (s) => [s.mode, s.editSketchId],
    (s) => {
      close?.();
      close = null;
      if (s.mode === 'sketch' && s.editSketchId) open(s.editSketchId);
    },
  );
  return () => {
    stop();
    close?.();
    close = null;
  };
}
