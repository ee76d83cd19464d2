import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { boot, waitForPaint, type BootDeps } from './boot';
import type { WarmRebuild } from './warmUp';

interface Call {
  command: string;
  args: Record<string, unknown> | undefined;
  at: number;
}

function harness(rebuild: WarmRebuild, invokeFails = false) {
  const calls: Call[] = [];
  const warnings: unknown[][] = [];
  const deps: Partial<BootDeps> = {
    hasBridge: () => true,
    invoke: async (command, args) => {
      calls.push({ command, args, at: performance.now() });
      if (invokeFails) throw new Error('no splash');
      return null;
    },
    rebuild,
    fontsReady: () => Promise.resolve(),
    warn: (...args) => warnings.push(args),
  };
  return { calls, warnings, deps };
}

/** A warm-up that takes `ms`, noting when it started and ended. */
function timedWarmUp(ms: number) {
  const span = { start: -1, end: -1 };
  const rebuild: WarmRebuild = async () => {
    if (span.start < 0) span.start = performance.now();
    await new Promise((resolve) => setTimeout(resolve, ms));
    span.end = performance.now();
    return { meshes: [] };
  };
  return { span, rebuild };
}

async function runBoot(deps: Partial<BootDeps>) {
  const start = performance.now();
  const done = boot(deps);
  await vi.runAllTimersAsync();
  await done;
  return start;
}

describe('boot', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it.each<[string, WarmRebuild, unknown[][]]>([
    ['a warm-up that works', timedWarmUp(500).rebuild, []],
    [
      'a warm-up that fails, warning once',
      async () => {
        throw new Error('rebuild is not part of this build yet');
      },
      [['kernel warm-up failed', new Error('rebuild is not part of this build yet')]],
    ],
  ])('reports four rising steps up to "Ready" at 100, then app_ready, after %s', async (_, rebuild, warned) => {
    const { calls, warnings, deps } = harness(rebuild);
    await runBoot(deps);
    expect(calls.map((c) => c.command)).toEqual([
      'splash_status',
      'splash_status',
      'splash_status',
      'splash_status',
      'app_ready',
    ]);
    const reports = calls.slice(0, 4).map((c) => c.args as { text: string; pct: number });
    expect(new Set(reports.map((r) => r.text)).size).toBe(4);
    const fills = reports.map((r) => r.pct);
    expect(fills).toEqual([...fills].sort((a, b) => a - b));
    expect(new Set(fills).size).toBe(4);
    expect(reports[3]).toEqual({ text: 'Ready', pct: 100 });
    expect(warnings).toEqual(warned);
  });

  it('reports the kernel step while the kernel warms and the next one after it', async () => {
    const { span, rebuild } = timedWarmUp(500);
    const { calls, deps } = harness(rebuild);
    await runBoot(deps);
    expect((calls[1].args as { text: string }).text).toMatch(/kernel/);
    expect(calls[1].at).toBeLessThan(span.end);
    expect(calls[2].at).toBeGreaterThanOrEqual(span.end);
  });

  // The splash stays up 1.2 s from the boot's start, and "Ready" stays readable 150 ms, whichever
  // ends later; no longer than that.
  it.each([0, 400, 1000, 1100, 3000])(
    'asks for the main window as soon as the splash has had its time, after a %i ms warm-up',
    async (ms) => {
      const { span, rebuild } = timedWarmUp(ms);
      const { calls, deps } = harness(rebuild);
      const start = await runBoot(deps);
      const ready = calls.find((c) => c.args?.text === 'Ready')!;
      const appReady = calls.find((c) => c.command === 'app_ready')!;
      expect(ready.at).toBeGreaterThanOrEqual(span.end);
      expect(appReady.at - start).toBeGreaterThanOrEqual(1200);
      expect(appReady.at - ready.at).toBeGreaterThanOrEqual(150);
      expect(appReady.at - start).toBeLessThanOrEqual(Math.max(1200, ready.at - start + 150) + 1);
    },
  );

  it('swallows failing reports and a failing app_ready', async () => {
    const { calls, deps } = harness(async () => ({ meshes: [] }), true);
    await expect(runBoot(deps)).resolves.toBeDefined();
    expect(calls).toHaveLength(5);
  });

  it('sends each call only after the one before it was answered, so a slow answer cannot reorder the splash', async () => {
    const log: string[] = [];
    const delays = [300, 0, 50, 0, 0];
    const { deps } = harness(async () => ({ meshes: [] }));
    let call = 0;
    deps.invoke = async (command, args) => {
      const delay = delays[call++];
      const name = command === 'app_ready' ? command : String(args?.text);
      log.push(`start ${name}`);
      await new Promise((resolve) => setTimeout(resolve, delay));
      log.push(`end ${name}`);
      return null;
    };
    await runBoot(deps);
    expect(log).toHaveLength(10);
    for (let i = 0; i < log.length; i += 2) {
      expect([log[i], log[i + 1]]).toEqual([`start ${log[i].slice(6)}`, `end ${log[i].slice(6)}`]);
    }
    expect(log.at(-1)).toBe('end app_ready');
  });

  it('does nothing at all without a bridge', async () => {
    const rebuild = vi.fn<WarmRebuild>(async () => ({ meshes: [] }));
    const { calls, deps } = harness(rebuild);
    deps.hasBridge = () => false;
    await runBoot(deps);
    expect(calls).toEqual([]);
    expect(rebuild).not.toHaveBeenCalled();
  });
});

describe('waitForPaint', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it('ends after two animation frames when frames come', async () => {
    vi.stubGlobal('requestAnimationFrame', (cb: FrameRequestCallback) => setTimeout(() => cb(performance.now()), 16));
    const start = performance.now();
    let doneAt = -1;
    void waitForPaint().then(() => (doneAt = performance.now()));
    await vi.advanceTimersByTimeAsync(100);
    expect(doneAt - start).toBe(32);
  });

  it('gives up after 60 ms in a hidden window that gets no frames', async () => {
    vi.stubGlobal('requestAnimationFrame', () => 0);
    const start = performance.now();
    let doneAt = -1;
    void waitForPaint().then(() => (doneAt = performance.now()));
    await vi.advanceTimersByTimeAsync(1000);
    expect(doneAt - start).toBe(60);
  });
});

describe('the end of start-up', () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  // Each case boots a fresh copy of the modules: start-up ends once per page.
  async function freshBoot() {
    vi.resetModules();
    const { boot: freshBootFn } = await import('./boot');
    const { afterStartUp } = await import('../model/startUp');
    let ended = false;
    void afterStartUp().then(() => (ended = true));
    return { boot: freshBootFn, isEnded: () => ended };
  }

  it('comes once app_ready has been answered, not before', async () => {
    vi.useFakeTimers();
    const { boot: bootFresh, isEnded } = await freshBoot();
    let answerAppReady = () => {};
    const { deps } = harness(async () => ({ meshes: [] }));
    deps.invoke = (command) =>
      command === 'app_ready'
        ? new Promise((resolve) => (answerAppReady = () => resolve(null)))
        : Promise.resolve(null);
    const done = bootFresh(deps);
    await vi.advanceTimersByTimeAsync(5000);
    expect(isEnded()).toBe(false);
    answerAppReady();
    await done;
    await Promise.resolve();
    expect(isEnded()).toBe(true);
  });

  it.each<[string, Partial<BootDeps>]>([
    ['a page without the bridge', { hasBridge: () => false }],
    ['a page the service refuses', { hasBridge: () => true, checkReach: async () => 'refused' }],
  ])('comes at once for %s', async (_, deps) => {
    const { boot: bootFresh, isEnded } = await freshBoot();
    await bootFresh(deps);
    await Promise.resolve();
    expect(isEnded()).toBe(true);
  });
});
