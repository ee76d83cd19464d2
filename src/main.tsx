// Entry module of the workbench page: renders the frame, then starts the boot sequence.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles/app.css';
import { App } from './App';
import { boot } from './boot/boot';
import { installCloseGuard } from './boot/closeGuard';
import { installAutomation } from './kernel/automation';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);

installAutomation();
installCloseGuard();
void boot();
