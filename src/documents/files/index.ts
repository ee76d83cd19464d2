// The file operations: new design, open and save, each checking first that files can be reached
// and reporting through the status bar; STEP import, the part's export and the view's picture.
import { setNewDialog } from '../tabs/store';

export { openDoc, openPathInTab } from './open';
export { saveDoc } from './save';
export { deriveDoc } from './derive';
export { exportAs, importStep } from './exchange';
export { saveRender } from './render';
export { DESKTOP_NEEDED, desktopCheck } from './desktop';

/** Opens the new-design dialog. */
export function newDoc(): void {
  setNewDialog(true);
}
