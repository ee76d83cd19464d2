// Saving the 3D view's picture as PNG: in the render studio the traced image as it stands, else
// the modelling view. The picture is drawn and read in one go, as the canvas keeps nothing past
// its frame, and only a PNG that carries data is written: a lost canvas answers an empty URL.
import { saveBase64 } from '../../kernel/api';
import { save } from '../../kernel/dialogs';
import { environments } from '../../model/input';
import { useStore } from '../../model/store';
import { commandError, desktopCheck, fileName } from './desktop';

const PNG_PREFIX = 'data:image/png;base64,';
export const NO_VIEW = 'Save failed: there is no 3D view to save';
export const NO_PICTURE = 'Save failed: the 3D view gave no picture';

/** The base64 data of a PNG data URL; none when the URL is anything else or carries nothing. */
export function pngData(url: string | null): string | null {
  if (!url || !url.startsWith(PNG_PREFIX)) return null;
  const data = url.slice(PNG_PREFIX.length);
  return data.length > 0 ? data : null;
}

/** The 3D view's picture, from the environment that holds the live view; none without one. */
function viewPicture(): string | null {
  for (const env of environments()) {
    const url = env.viewPicture?.();
    if (url != null) return url;
  }
  return null;
}

/** Asks for a path and saves the 3D view's picture there as PNG. */
export async function saveRender(): Promise<void> {
  if (!desktopCheck()) return;
  const s = useStore.getState();
  const url = viewPicture();
  if (url === null) return s.toast(NO_VIEW, 'error');
  const data = pngData(url);
  if (data === null) return s.toast(NO_PICTURE, 'error');
  let path: string | null;
  try {
    path = await save({ defaultPath: `${s.docName}.png`, filters: [{ name: 'PNG image', extensions: ['png'] }] });
  } catch (e) {
    useStore.getState().toast(`Save failed: ${commandError(e)}`, 'error');
    return;
  }
  if (!path) return;
  try {
    await saveBase64(path, data);
  } catch (e) {
    useStore.getState().toast(`Save failed: ${commandError(e)}`, 'error');
    return;
  }
  useStore.getState().toast(`Saved ${fileName(path)}`);
}
