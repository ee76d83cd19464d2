// Inventor parts and assemblies open through the STEP conversion that the service finds in its
// conversion cache; the service converts nothing itself.
import { invoke } from '../../kernel/bridge';
import { useStore } from '../../model/store';
import { commandError, fileName } from './desktop';

/** True for an Inventor part or assembly path, in any case. */
export function isInventorPath(path: string): boolean {
  return /\.(ipt|iam)$/i.test(path);
}

/** The path of the file's STEP conversion, or null after showing why there is none. */
export async function convertInventor(path: string): Promise<string | null> {
  const name = fileName(path);
  const { toast } = useStore.getState();
  toast(`Opening ${name} with Autodesk Inventor...`);
  try {
    const step = await invoke('convert_inventor', { path });
    if (typeof step !== 'string') throw new Error('the conversion answered no path');
    toast(`${name} converted with Inventor`);
    return step;
  } catch (e) {
    toast(commandError(e), 'error');
    return null;
  }
}
