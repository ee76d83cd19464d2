import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { boot, BOOT_STEPS, MIN_SPLASH_MS, waitForPaint, type BootDeps } from './boot';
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

const expectedReports = [BOOT_STEPS.interface, BOOT_STEPS.kernel, BOOT_STEPS.viewport, BOOT_STEPS.ready].map(
  ([text, pct]) => ({ command: 'splash_status', args: { text, pct } }),
);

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

  it('reports the four steps in order, then asks for the main window no earlier than 1.2 s', async () => {
    const { calls, deps } = harness(async () => ({ meshes: [] }));
    const start = await runBoot(deps);
    expect(calls.map(({ command, args }) => ({ command, args }))).toEqual([
      ...expectedReports,
      { command: 'app_ready', args: {} },
    ]);
    expect(calls[4].at - start).toBeGreaterThanOrEqual(MIN_SPLASH_MS);
    expect(calls[4].at - start).toBeLessThan(MIN_SPLASH_MS + 1);
  });

  it('keeps the splash 150 ms after "Ready" when the warm-up was slow', async () => {
    const slow: WarmRebuild = () => new Promise((resolve) => setTimeout(() => resolve({ meshes: [] }), 5000));
    const { calls, deps } = harness(slow);
    const start = await runBoot(deps);
    const ready = calls.find((c) => c.args?.text === 'Ready')!;
    const appReady = calls.find((c) => c.command === 'app_ready')!;
    expect(ready.at - start).toBeGreaterThan(5000);
    expect(appReady.at - ready.at).toBe(150);
  });

  it('goes on to "Ready" and app_ready when the warm-up fails, and warns once', async () => {
    const failing: WarmRebuild = async () => {
      throw new Error('rebuild is not part of this build yet');
    };
    const { calls, warnings, deps } = harness(failing);
    await runBoot(deps);
    expect(calls.map((c) => c.command)).toEqual([
      'splash_status',
      'splash_status',
      'splash_status',
      'splash_status',
      'app_ready',
    ]);
    expect(calls[3].args).toEqual({ text: 'Ready', pct: 100 });
    expect(warnings).toHaveLength(1);
    expect(warnings[0][0]).toBe('kernel warm-up failed');
    expect(String(warnings[0][1])).toContain('rebuild is not part of this build yet');
  });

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
    const names = [...expectedReports.map((r) => String(r.args.text)), 'app_ready'];
    expect(log).toEqual(names.flatMap((name) => [`start ${name}`, `end ${name}`]));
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
