// Entry module of the workbench page: wires the workbench together, renders the frame, then
// starts the boot sequence.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles/app.css';
import { App } from './App';
import { boot } from './boot/boot';
import { composeWorkbench } from './boot/compose';
import { installCloseGuard } from './boot/closeGuard';
import { installAutomation } from './kernel/automation';
import { installMeshEnvironment, meshDocumentPart, meshProvider } from './mesh/install';

composeWorkbench({ meshProvider, documentParts: [meshDocumentPart] });
installMeshEnvironment();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);

installAutomation();
installCloseGuard();
void boot();
