// Entry module of the workbench page: wires the workbench together, renders the frame, then
// starts the boot sequence.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles/app.css';
import './styles/ribbon.css';
import { App } from './App';
import { boot } from './boot/boot';
import { composeWorkbench } from './boot/compose';
import { installCloseGuard } from './boot/closeGuard';
import { installAutomation } from './kernel/automation';
import { installMeshEnvironment, meshDocumentPart, meshProvider } from './mesh/install';
import { drawingDocumentPart, installDrawingEnvironment } from './drawing/install';
import { sketchHooks } from './sketch/editor/hooks';
import { followProjected3d, followSketchModel } from './sketch/editor/follow';
import { remapDependants } from './sketch/editor/session';
import { activeScene } from './viewport/Viewport';

composeWorkbench({
  meshProvider,
  documentParts: [meshDocumentPart, drawingDocumentPart],
  sketchHooks,
  sketchFollowers: { followSketchModel, followProjected3d, remapDependants },
});
installMeshEnvironment();
installDrawingEnvironment();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);

installAutomation({ bodyTransforms: () => activeScene?.bodyTransforms() ?? [] });
installCloseGuard();
void boot();
