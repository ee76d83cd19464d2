// Entry module of the workbench page: wires the workbench together, renders the frame, then
// starts the boot sequence.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles/app.css';
import './styles/ribbon.css';
import { App } from './App';
import { boot } from './boot/boot';
import { composeWorkbench } from './boot/compose';
import { WORKBENCH } from './boot/workbench';

composeWorkbench(WORKBENCH);

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);

void boot();
