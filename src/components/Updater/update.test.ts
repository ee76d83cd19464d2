// The update flow against a scripted service: the phases, the texts of a manual check, the
// question about unsaved tabs, the quiet start and "Try again".
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const service = vi.hoisted(() => ({
  hasKernel: vi.fn(() => true),
  invoke: vi.fn<(command: string) => Promise<unknown>>(async () => null),
  listeners: new Map<string, (payload: unknown) => void>(),
  asked: [] as { message: string; options: unknown }[],
  answer: true,
  unsaved: [] as string[],
}));

vi.mock('../../kernel/bridge', () => ({
  hasKernel: () => service.hasKernel(),
  invoke: (command: string) => service.invoke(command),
  listen: (name: string, handler: (payload: unknown) => void) => {
    service.listeners.set(name, handler);
    return () => service.listeners.delete(name);
  },
}));
vi.mock('../../kernel/dialogs', () => ({
  ask: async (message: string, options: unknown) => {
    service.asked.push({ message, options });
    return service.answer;
  },
}));
vi.mock('../../documents/tabs', () => ({ unsavedDocuments: () => service.unsaved }));

import { useStore } from '../../model/store';
import { INITIAL_UPDATE, mb, progressPhase, unsavedQuestion, useUpdate } from './store';
import { checkForUpdates, installUpdate, resetUpdateChecks } from './update';

const FOUND = {
  current: '1.0.5',
  available: { version: '1.0.6', notes: '  Faster rebuilds.\n', date: '2026-12-20 9:05:07.0 +00:00:00' },
  auto: false,
};
const NONE = { current: '1.0.5', available: null, auto: false };

function message(): { text: string; level: string } | null {
  return useStore.getState().message;
}

beforeEach(() => {
  useUpdate.setState({ ...INITIAL_UPDATE });
  useStore.setState({ message: null });
  service.hasKernel.mockReturnValue(true);
  service.invoke.mockReset();
  service.listeners.clear();
  service.asked = [];
  service.answer = true;
  service.unsaved = [];
  resetUpdateChecks();
});
afterEach(() => vi.restoreAllMocks());

describe('mb', () => {
  it('keeps one decimal below 10 MB', () => {
    expect(mb(1_234_567)).toBe('1.2');
    expect(mb(9_999_999)).toBe('10.0');
    expect(mb(10_000_000)).toBe('10');
    expect(mb(0)).toBe('0.0');
  });
});

describe('the phase table', () => {
  it('goes hidden, available, downloading, installing and restarts', async () => {
    const seen: string[] = [];
    const stop = useUpdate.subscribe((s, before) => {
      if (s.phase !== before.phase) seen.push(s.phase);
    });
    let finish: (v: unknown) => void = () => {};
    service.invoke.mockImplementation(async (command) => {
      if (command === 'update_check') return FOUND;
      if (command === 'update_install') return new Promise((resolve) => (finish = resolve));
      return new Promise(() => {}); // update_restart never answers
    });
    await checkForUpdates();
    expect(useUpdate.getState()).toMatchObject({
      phase: 'available',
      current: '1.0.5',
      version: '1.0.6',
      notes: 'Faster rebuilds.',
    });
    const install = installUpdate();
    await vi.waitFor(() => expect(service.listeners.has('update-progress')).toBe(true));
    service.listeners.get('update-progress')!([500, 1000]);
    expect(useUpdate.getState()).toMatchObject({ phase: 'downloading', got: 500, total: 1000 });
    service.listeners.get('update-progress')!([1000, 1000]);
    expect(useUpdate.getState().phase).toBe('installing');
    finish(null);
    await vi.waitFor(() => expect(service.invoke).toHaveBeenCalledWith('update_restart'));
    expect(seen).toEqual(['available', 'downloading', 'installing']);
    void install;
    stop();
  });

  it('stays downloading without a known total', () => {
    expect(progressPhase(5_000, null)).toBe('downloading');
    expect(progressPhase(999, 1000)).toBe('downloading');
    expect(progressPhase(1000, 1000)).toBe('installing');
  });

  it('a failed install shows the error and stops listening; no second install while one runs', async () => {
    useUpdate.setState({ phase: 'available', version: '1.0.6' });
    service.invoke.mockRejectedValue(new Error('signature check failed: the package was signed with another key'));
    await installUpdate();
    expect(useUpdate.getState()).toMatchObject({
      phase: 'error',
      error: 'signature check failed: the package was signed with another key',
    });
    expect(service.listeners.size).toBe(0);
    useUpdate.setState({ phase: 'downloading' });
    service.invoke.mockClear();
    await installUpdate();
    expect(service.invoke).not.toHaveBeenCalled();
  });

  it('a later check does not disturb an install', async () => {
    useUpdate.setState({ phase: 'downloading' });
    service.invoke.mockResolvedValue(FOUND);
    await checkForUpdates(true);
    expect(service.invoke).not.toHaveBeenCalled();
    expect(message()).toEqual({ text: 'An update is being installed', level: 'info' });
  });
});

describe('a check', () => {
  it('answers a manual check with what it found', async () => {
    service.invoke.mockResolvedValue(NONE);
    await checkForUpdates(true);
    expect(message()).toEqual({ text: 'Plovex 1.0.5 is the latest version', level: 'info' });
    expect(useUpdate.getState().phase).toBe('hidden');

    service.invoke.mockRejectedValue(new Error('update server unreachable: Connection refused'));
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    await checkForUpdates(true);
    expect(message()).toEqual({
      text: 'Could not check for updates: update server unreachable: Connection refused',
      level: 'error',
    });
    expect(warn).toHaveBeenCalledWith('update check failed', expect.any(Error));
  });

  it('stays silent at an offline start', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    service.invoke.mockRejectedValue(new Error('update server unreachable'));
    await checkForUpdates(false);
    service.invoke.mockResolvedValue(NONE);
    await checkForUpdates(false);
    expect(message()).toBeNull();
    expect(useUpdate.getState().phase).toBe('hidden');
  });

  it('outside the desktop program says updates need it', async () => {
    service.hasKernel.mockReturnValue(false);
    await checkForUpdates(false);
    expect(message()).toBeNull();
    await checkForUpdates(true);
    expect(message()).toEqual({ text: 'Updates are only available in the desktop app', level: 'error' });
    expect(service.invoke).not.toHaveBeenCalled();
  });

  it('runs one check at a time', async () => {
    let answer: (v: unknown) => void = () => {};
    service.invoke.mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    const first = checkForUpdates();
    await checkForUpdates();
    expect(service.invoke).toHaveBeenCalledTimes(1);
    answer(NONE);
    await first;
  });

  it('with auto installs at once when nothing is unsaved', async () => {
    service.invoke.mockImplementation(async (command) =>
      command === 'update_check' ? { ...FOUND, auto: true } : new Promise(() => {}),
    );
    await checkForUpdates();
    await vi.waitFor(() => expect(service.invoke).toHaveBeenCalledWith('update_install'));
    expect(service.asked).toEqual([]);
  });

  it('with auto still asks about unsaved tabs', async () => {
    service.unsaved = ['Bracket'];
    service.answer = false;
    service.invoke.mockImplementation(async (command) =>
      command === 'update_check' ? { ...FOUND, auto: true } : null,
    );
    await checkForUpdates();
    await vi.waitFor(() => expect(service.asked).toHaveLength(1));
    expect(service.invoke).not.toHaveBeenCalledWith('update_install');
  });
});

describe('the question about unsaved tabs', () => {
  it('names the tabs with has or have', () => {
    const tail = '\n\nPlovex restarts to finish the update, and unsaved changes are lost. Update anyway?';
    expect(unsavedQuestion(['A', 'B'])).toBe(`A, B have unsaved changes.${tail}`);
    expect(unsavedQuestion(['A'])).toBe(`A has unsaved changes.${tail}`);
  });

  it('"Cancel" installs nothing; skipAsk does not ask', async () => {
    useUpdate.setState({ phase: 'available', version: '1.0.6' });
    service.unsaved = ['A', 'B'];
    service.answer = false;
    await installUpdate();
    expect(service.asked).toEqual([
      {
        message: unsavedQuestion(['A', 'B']),
        options: { title: 'Plovex', kind: 'warning', okLabel: 'Update anyway', cancelLabel: 'Cancel' },
      },
    ]);
    expect(service.invoke).not.toHaveBeenCalled();
    expect(useUpdate.getState().phase).toBe('available');

    service.invoke.mockImplementation(async (command) => (command === 'update_install' ? null : new Promise(() => {})));
    void installUpdate(true);
    await vi.waitFor(() => expect(service.invoke).toHaveBeenCalledWith('update_restart'));
    expect(service.asked).toHaveLength(1);
  });
});
