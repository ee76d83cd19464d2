// Entry module of the workbench page: renders the frame, then starts the boot sequence.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles/app.css';
import { App } from './App';
import { boot } from './boot/boot';
import { installCloseGuard } from './boot/closeGuard';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);

installCloseGuard();
void boot();
