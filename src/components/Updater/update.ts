// Checking for and installing updates through the service's update commands: the quiet check after
// start, the one from the File menu, and the install that ends in a restart.
import { hasKernel, invoke, listen } from '../../kernel/bridge';
import { ask } from '../../kernel/dialogs';
import { useStore } from '../../model/store';
import { unsavedDocuments } from '../../documents/tabs';
import { installing, progressPhase, unsavedQuestion, UPDATE_TEXT, updateBanner, useUpdate } from './store';

interface CheckResult {
  current: string;
  available: { version: string; notes: string | null; date: string | null } | null;
  auto: boolean;
}

let checking = false;

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/**
 * Checks for an update and shows it in the banner. With `manual` it also says when there is none
 * and what went wrong; without, an offline start stays silent.
 */
export async function checkForUpdates(manual = false): Promise<void> {
  const toast = useStore.getState().toast;
  if (!hasKernel()) {
    if (manual) toast(UPDATE_TEXT.desktopOnly, 'error');
    return;
  }
  if (checking) return;
  if (installing(useUpdate.getState().phase)) {
    if (manual) toast(UPDATE_TEXT.busy, 'info');
    return;
  }
  checking = true;
  try {
    const answer = (await invoke('update_check')) as CheckResult | null;
    if (answer === null) return;
    if (!answer.available) {
      if (manual) toast(UPDATE_TEXT.latest(answer.current), 'info');
      return;
    }
    // an install that started meanwhile keeps its banner
    if (installing(useUpdate.getState().phase)) return;
    updateBanner.found({
      current: answer.current,
      version: answer.available.version,
      notes: (answer.available.notes ?? '').trim(),
    });
    // unattended only when nothing would be lost; otherwise the question comes first
    if (answer.auto) void installUpdate(unsavedDocuments().length === 0);
  } catch (error) {
    console.warn('update check failed', error);
    if (manual) toast(UPDATE_TEXT.checkFailed(errorText(error)), 'error');
  } finally {
    checking = false;
  }
}

/** Downloads and installs the update found, then restarts; asks first when tabs have unsaved changes. */
export async function installUpdate(skipAsk = false): Promise<void> {
  if (installing(useUpdate.getState().phase)) return;
  const names = unsavedDocuments();
  if (names.length > 0 && !skipAsk) {
    const confirmed = await ask(unsavedQuestion(names), {
      title: UPDATE_TEXT.askTitle,
      kind: 'warning',
      okLabel: UPDATE_TEXT.askOk,
      cancelLabel: UPDATE_TEXT.askCancel,
    });
    if (!confirmed) return;
  }
  updateBanner.downloadStarts();
  const stop = listen('update-progress', (payload) => {
    if (!Array.isArray(payload)) return;
    const [got, total] = payload as [number, number | null];
    updateBanner.progress(got, total, progressPhase(got, total));
  });
  try {
    await invoke('update_install');
    updateBanner.installing();
    await invoke('update_restart');
  } catch (error) {
    updateBanner.failed(errorText(error));
  } finally {
    stop();
  }
}

/** For tests: forgets an outstanding check. */
export function resetUpdateChecks(): void {
  checking = false;
}
