// The workbench's boot in the desktop program: it reports each step on the splash, warms the
// kernel, keeps the splash up at least 1.2 s in all, and then asks for the main window.
import { rebuild } from '../kernel/api';
import { checkServiceReach, hasKernel, invoke } from '../kernel/bridge';
import { endStartUp } from '../model/startUp';
import { watchServiceReach } from './unreachable';
import { warmUpKernel, type WarmRebuild } from './warmUp';

/** The splash's texts and fill, in boot order. */
export const BOOT_STEPS = {
  interface: ['Interface loaded', 35],
  kernel: ['Starting the OpenCASCADE kernel…', 50],
  viewport: ['Preparing the viewport…', 90],
  ready: ['Ready', 100],
} as const satisfies Record<string, readonly [string, number]>;

/** The splash stays this long from the boot's start, and this long after "Ready". */
export const MIN_SPLASH_MS = 1200;
export const MIN_AFTER_READY_MS = 150;
/** A hidden window gets no animation frames: the wait for a painted frame gives up after this. */
export const PAINT_TIMEOUT_MS = 60;

export interface BootDeps {
  /** Whether the page reaches the service through the program's command bridge. */
  hasBridge: () => boolean;
  /** Asks whether the service takes the page's calls; resolves with the reason it does not, or null. */
  checkReach: () => Promise<string | null>;
  invoke: (command: string, args?: Record<string, unknown>) => Promise<unknown>;
  rebuild: WarmRebuild;
  fontsReady: () => Promise<unknown>;
  warn: (message: string, error: unknown) => void;
}

const defaults: BootDeps = {
  hasBridge: hasKernel,
  checkReach: async () => {
    watchServiceReach();
    return checkServiceReach();
  },
  invoke,
  rebuild,
  fontsReady: () => (typeof document !== 'undefined' && document.fonts ? document.fonts.ready : Promise.resolve()),
  warn: (message, error) => console.warn(message, error),
};

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** Two successive animation frames, or PAINT_TIMEOUT_MS, whichever comes first. */
export function waitForPaint(): Promise<void> {
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, PAINT_TIMEOUT_MS);
    if (typeof requestAnimationFrame !== 'function') return;
    requestAnimationFrame(() =>
      requestAnimationFrame(() => {
        clearTimeout(timer);
        resolve();
      }),
    );
  });
}

/**
 * Runs the boot once; returns when `app_ready` has been sent. Start-up ends then, or at once for a
 * page that does not boot, and the work that waits for its end may begin.
 */
export async function boot(overrides: Partial<BootDeps> = {}): Promise<void> {
  try {
    await bootSteps({ ...defaults, ...overrides });
  } finally {
    endStartUp();
  }
}

async function bootSteps(deps: BootDeps): Promise<void> {
  if (!deps.hasBridge()) return;
  // A page whose token the service refuses shows so and boots no further.
  if (await deps.checkReach()) return;
  const t0 = performance.now();
  // Each call goes out once the one before it has been answered: two calls in flight at once
  // can reach the service in either order, and the splash must show the steps as they happened.
  let sent: Promise<unknown> = Promise.resolve();
  const send = (command: string, args: Record<string, unknown>) => {
    sent = sent.then(() => deps.invoke(command, args)).catch(() => {});
  };
  const report = ([text, pct]: readonly [string, number]) => send('splash_status', { text, pct });

  await waitForPaint();
  report(BOOT_STEPS.interface);
  await deps.fontsReady();
  report(BOOT_STEPS.kernel);
  try {
    await warmUpKernel(deps.rebuild);
  } catch (error) {
    deps.warn('kernel warm-up failed', error);
  }
  report(BOOT_STEPS.viewport);
  await waitForPaint();
  report(BOOT_STEPS.ready);
  await sleep(Math.max(MIN_AFTER_READY_MS, MIN_SPLASH_MS - (performance.now() - t0)));
  send('app_ready', {});
  await sent;
}
