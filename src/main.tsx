// Entry module of the workbench page: wires the workbench together, renders the frame, then
// starts the boot sequence.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles/app.css';
import './styles/ribbon.css';
import { App } from './App';
import { boot } from './boot/boot';
import { composeWorkbench } from './boot/compose';
import { useStore } from './model/store';
import { installCloseGuard } from './boot/closeGuard';
import { installAutomation } from './kernel/automation';
import { meshProvider } from './mesh/install';
import { ENVIRONMENTS } from './boot/environments';
import { sketchHooks } from './sketch/editor/hooks';
import { followProjected3d, followSketchModel } from './sketch/editor/follow';
import { remapDependants } from './sketch/editor/session';
import { shownBodyTransforms } from './viewport/view/bodyPoses';

composeWorkbench({
  meshProvider,
  environments: ENVIRONMENTS,
  sketchHooks,
  sketchFollowers: { followSketchModel, followProjected3d, remapDependants },
});

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);

installAutomation({ bodyTransforms: () => shownBodyTransforms(useStore.getState()) });
installCloseGuard();
void boot();
