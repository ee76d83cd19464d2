// @vitest-environment jsdom
// @vitest-environment-options {"url": "http://127.0.0.1:4321/#token=stale"}
// A page whose token the browser front end refuses is turned away plainly: the service counts as
// absent, the window hears why once, and later calls fail at once with that reason.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { checkServiceReach, hasKernel, invoke, resetBridge, TOKEN_REFUSED, UNREACHABLE_EVENT } from './bridge';

describe('service reach', () => {
  let statuses: number[];
  let heard: string[];
  const onEvent = (e: Event) => heard.push(String((e as CustomEvent).detail));

  beforeEach(() => {
    resetBridge();
    heard = [];
    window.addEventListener(UNREACHABLE_EVENT, onEvent);
    vi.stubGlobal('fetch', async () => new Response('missing or wrong token', { status: statuses.shift() ?? 200 }));
  });
  afterEach(() => {
    window.removeEventListener(UNREACHABLE_EVENT, onEvent);
    vi.unstubAllGlobals();
  });

  it('keeps a page whose token is taken', async () => {
    statuses = [200];
    expect(await checkServiceReach()).toBeNull();
    expect(hasKernel()).toBe(true);
    expect(heard).toEqual([]);
  });

  it('turns a page away when the token is refused, at the check or at any call', async () => {
    statuses = [401];
    expect(await checkServiceReach()).toBe(TOKEN_REFUSED);
    expect(hasKernel()).toBe(false);
    await expect(invoke('load_text', { path: '/x' })).rejects.toThrow(TOKEN_REFUSED);
    expect(heard).toEqual([TOKEN_REFUSED]);

    resetBridge();
    statuses = [401];
    await expect(invoke('load_text', { path: '/x' })).rejects.toThrow('missing or wrong token');
    expect(hasKernel()).toBe(false);
    expect(heard).toEqual([TOKEN_REFUSED, TOKEN_REFUSED]);
  });

  it('turns a page away when the service does not answer', async () => {
    vi.stubGlobal('fetch', async () => {
      throw new TypeError('Failed to fetch');
    });
    expect(await checkServiceReach()).toMatch(/cannot reach the Plovex service: it does not answer/);
    expect(hasKernel()).toBe(false);
  });
});
