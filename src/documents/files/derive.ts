// Deriving a part: the user chooses a part or STEP file, and the active part takes it in as a
// derived base body. The open document's own file is refused: deriving it would bring the part
// into itself (the service refuses any other way round to it at rebuild).
import { hasKernel } from '../../kernel/api';
import { open, type FileFilter } from '../../kernel/dialogs';
import { useStore } from '../../model/store';
import { commandError } from './desktop';

export const DERIVE_NEEDS_DESKTOP = 'Derive needs the desktop app';
export const DERIVE_OWN_FILE = 'Derive failed: a part cannot derive its own file';

export const DERIVE_FILTERS: readonly FileFilter[] = [
  { name: 'Plovex part or STEP', extensions: ['plovex', 'step', 'stp'] },
];

/** Asks for one part or STEP file and derives it into the active part. */
export async function deriveDoc(): Promise<void> {
  const s = useStore.getState();
  if (!hasKernel()) {
    s.toast(DERIVE_NEEDS_DESKTOP, 'error');
    return;
  }
  let chosen: string | string[] | null;
  try {
    chosen = await open({ filters: [...DERIVE_FILTERS] });
  } catch (e) {
    useStore.getState().toast(`Derive failed: ${commandError(e)}`, 'error');
    return;
  }
  if (typeof chosen !== 'string') return;
  const now = useStore.getState();
  if (now.path !== null && chosen === now.path) now.toast(DERIVE_OWN_FILE, 'error');
  else now.addDerive(chosen);
}
