// The workbench frame.
import { hasKernel } from './kernel/bridge';

export function App() {
  return (
    <div className="app">
      <header className="topbar">Plovex</header>
      <main className="stage" data-kernel={hasKernel() ? 'online' : 'offline'}>
        {hasKernel() ? null : <div className="notice">Preview mode · kernel offline</div>}
      </main>
    </div>
  );
}
