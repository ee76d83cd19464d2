// Wrappers of the service's file commands. Each passes the service's error text on unchanged.
import { invoke } from './bridge';

export { hasKernel } from './bridge';

export async function saveText(path: string, text: string): Promise<void> {
  await invoke('save_text', { path, text });
}

export async function loadText(path: string): Promise<string> {
  return (await invoke('load_text', { path })) as string;
}

export async function loadBytes(path: string): Promise<ArrayBuffer> {
  return (await invoke('load_bytes', { path })) as ArrayBuffer;
}

export async function saveBase64(path: string, data: string): Promise<void> {
  await invoke('save_base64', { path, data });
}
