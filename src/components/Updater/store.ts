// The update banner's state and its texts. `useUpdate` holds what the banner shows; `mb` writes a
// byte count the way the progress line shows it.
import { create } from 'zustand';

export type UpdatePhase = 'hidden' | 'available' | 'downloading' | 'installing' | 'error';

export interface UpdateState {
  phase: UpdatePhase;
  /** the running version */
  current: string;
  /** the version found */
  version: string;
  /** the release notes, trimmed; empty when the release has none */
  notes: string;
  /** bytes downloaded so far */
  got: number;
  /** the download's announced length, null when the server announced none */
  total: number | null;
  error: string;
}

export const INITIAL_UPDATE: UpdateState = {
  phase: 'hidden',
  current: '',
  version: '',
  notes: '',
  got: 0,
  total: null,
  error: '',
};

export const useUpdate = create<UpdateState>(() => ({ ...INITIAL_UPDATE }));

/** The banner's changes, by name: nothing else writes its state. */
export const updateBanner = {
  /** a check found a newer version */
  found: (found: Pick<UpdateState, 'current' | 'version' | 'notes'>): void =>
    useUpdate.setState({ phase: 'available', ...found, error: '' }),
  downloadStarts: (): void => useUpdate.setState({ phase: 'downloading', got: 0, total: null, error: '' }),
  progress: (got: number, total: number | null, phase: UpdatePhase): void => useUpdate.setState({ got, total, phase }),
  installing: (): void => useUpdate.setState({ phase: 'installing' }),
  failed: (error: string): void => useUpdate.setState({ phase: 'error', error }),
  hide: (): void => useUpdate.setState({ phase: 'hidden' }),
};

/** A byte count in megabytes: one decimal below 10 MB, none from there on. */
export function mb(bytes: number): string {
  const megabytes = bytes / 1_000_000;
  return bytes < 10_000_000 ? megabytes.toFixed(1) : megabytes.toFixed(0);
}

/** Whether an install is running (no second one, and no banner change by a later check). */
export function installing(phase: UpdatePhase): boolean {
  return phase === 'downloading' || phase === 'installing';
}

/** The phase a progress event leads to. */
export function progressPhase(got: number, total: number | null): UpdatePhase {
  return total !== null && got >= total ? 'installing' : 'downloading';
}

export const UPDATE_TEXT = {
  desktopOnly: 'Updates are only available in the desktop app',
  busy: 'An update is being installed',
  latest: (current: string) => `Plovex ${current} is the latest version`,
  checkFailed: (error: string) => `Could not check for updates: ${error}`,
  askTitle: 'Plovex',
  askOk: 'Update anyway',
  askCancel: 'Cancel',
  title: (version: string) => `Plovex ${version} is available`,
  failedTitle: 'Update failed',
  youHave: (current: string) => `You have ${current}.`,
  noNotes: ' Plovex downloads the update and restarts.',
  later: 'Later',
  updateNow: 'Update now',
  close: 'Close',
  tryAgain: 'Try again',
  restarting: 'Installing… Plovex restarts in a moment',
  downloading: (got: number, total: number | null) =>
    total === null ? 'Downloading…' : `Downloading ${mb(got)} / ${mb(total)} MB`,
} as const;

/** The question before an install loses unsaved changes in the named tabs. */
export function unsavedQuestion(names: readonly string[]): string {
  return (
    `${names.join(', ')}${names.length === 1 ? ' has' : ' have'} unsaved changes.\n\n` +
    'Plovex restarts to finish the update, and unsaved changes are lost. Update anyway?'
  );
}
