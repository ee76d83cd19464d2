// The workbench composed as at start-up (without the rebuild client) and its 3D view mounted in
// an element, for the view benchmark: the same module is served from both trees it compares.
import { createElement } from 'react';
import { createRoot } from 'react-dom/client';
import { composeWorkbench } from '../src/boot/compose';
import { WORKBENCH } from '../src/boot/workbench';
import { Viewport } from '../src/components/view/Viewport';

export function mountWorkbenchView(el: HTMLElement): void {
  composeWorkbench({ ...WORKBENCH, rebuilder: null, pageHooks: null });
  createRoot(el).render(createElement(Viewport));
}
