// @vitest-environment jsdom
// @vitest-environment-options {"url": "http://127.0.0.1:4321/#token=abc123"}
// The bridge in the browser front end: the token from the page's URL rides on every call, and the
// three answer forms and the error text come back as the service sent them.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { hasKernel, invoke, resetBridge } from './bridge';

type Sent = { url: string; init: RequestInit };

function answer(status: number, type: string, body: BodyInit | null) {
  return new Response(body, { status, headers: { 'Content-Type': type } });
}

describe('bridge', () => {
  let sent: Sent[];
  let reply: Response;

  beforeEach(() => {
    sent = [];
    resetBridge();
    vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
      sent.push({ url, init });
      return reply;
    });
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    window.sessionStorage.clear();
    window.location.hash = '#token=abc123';
  });

  it('calls commands with the token and the arguments as JSON', async () => {
    expect(hasKernel()).toBe(true);
    reply = answer(200, 'application/json', 'null');
    await expect(invoke('save_text', { path: '/tmp/a', text: 'x' })).resolves.toBeNull();
    expect(sent).toHaveLength(1);
    expect(sent[0].url).toBe('http://127.0.0.1:4321/ipc/save_text');
    expect(sent[0].init.method).toBe('POST');
    expect((sent[0].init.headers as Record<string, string>).Authorization).toBe('Bearer abc123');
    expect(JSON.parse(sent[0].init.body as string)).toEqual({ path: '/tmp/a', text: 'x' });
  });

  it.each([
    ['JSON', answer(200, 'application/json', '"text"'), 'text'],
    ['list', answer(200, 'application/json', '[1,{"a":2}]'), [1, { a: 2 }]],
    ['null', answer(200, 'application/json', 'null'), null],
  ])('answers %s as sent', async (_name, response, expected) => {
    reply = response;
    await expect(invoke('load_text', { path: '/x' })).resolves.toEqual(expected);
  });

  it('answers raw bytes as an ArrayBuffer', async () => {
    reply = answer(200, 'application/octet-stream', new Uint8Array([0, 255, 7]));
    const bytes = (await invoke('load_bytes', { path: '/x' })) as ArrayBuffer;
    expect(Array.from(new Uint8Array(bytes))).toEqual([0, 255, 7]);
  });

  it('fails with the error text unchanged', async () => {
    reply = answer(422, 'text/plain; charset=utf-8', '/x: No such file or directory (os error 2)');
    await expect(invoke('load_text', { path: '/x' })).rejects.toThrow('/x: No such file or directory (os error 2)');
  });

  it('keeps the token for the page after the address loses it', async () => {
    expect(hasKernel()).toBe(true);
    window.location.hash = '';
    resetBridge();
    expect(hasKernel()).toBe(true);
    window.sessionStorage.clear();
    resetBridge();
    expect(hasKernel()).toBe(false);
    await expect(invoke('load_text', { path: '/x' })).rejects.toThrow();
    expect(sent).toHaveLength(0);
  });
});
