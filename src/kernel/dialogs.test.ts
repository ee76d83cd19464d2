import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { resetBridge } from './bridge';
import { ask, installPageDialogs, open, save, type PageDialogs } from './dialogs';

interface Sent {
  url: string;
  body: unknown;
  headers: Record<string, string>;
}

function answerWith(status: number, body: string, type = 'application/json') {
  const sent: Sent[] = [];
  vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
    sent.push({ url, body: JSON.parse(init.body as string), headers: init.headers as Record<string, string> });
    return new Response(body, { status, headers: { 'Content-Type': type } });
  });
  return sent;
}

function host(location: Partial<Location>) {
  vi.stubGlobal('window', { location, sessionStorage: { getItem: () => null, setItem: () => {} } });
  resetBridge();
}

describe('native dialogs', () => {
  beforeEach(() => host({ protocol: 'plovex:', hash: '', origin: 'null' }));
  afterEach(() => {
    vi.unstubAllGlobals();
    resetBridge();
  });

  it('open sends its options to the desktop dialog and answers the chosen path', async () => {
    const sent = answerWith(200, '"/home/u/part.plovex"');
    const filters = [{ name: 'Plovex Part', extensions: ['plovex'] }];
    expect(await open({ filters })).toBe('/home/u/part.plovex');
    expect(sent).toEqual([
      { url: 'plovex://app/dialog/open', body: { filters }, headers: { 'Content-Type': 'application/json' } },
    ]);
  });

  it.each([
    ['null', null],
    ['["/a.stl","/b.stl"]', ['/a.stl', '/b.stl']],
  ])('open answers %s as %j', async (body, expected) => {
    answerWith(200, body);
    expect(await open({ multiple: true })).toEqual(expected);
  });

  it('save passes the default name and answers null when cancelled', async () => {
    const sent = answerWith(200, 'null');
    expect(await save({ defaultPath: 'Part1.step', filters: [{ name: 'STEP', extensions: ['step', 'stp'] }] })).toBe(
      null,
    );
    expect(sent[0].url).toBe('plovex://app/dialog/save');
    expect(sent[0].body).toEqual({
      defaultPath: 'Part1.step',
      filters: [{ name: 'STEP', extensions: ['step', 'stp'] }],
    });
  });

  it('ask sends the message with title, kind and labels and answers the boolean', async () => {
    const sent = answerWith(200, 'true');
    expect(
      await ask('Replace it?', { title: 'Plovex', kind: 'warning', okLabel: 'Replace', cancelLabel: 'Keep' }),
    ).toBe(true);
    expect(sent[0].body).toEqual({
      message: 'Replace it?',
      title: 'Plovex',
      kind: 'warning',
      okLabel: 'Replace',
      cancelLabel: 'Keep',
    });
  });

  it('fails with the error text of the answer', async () => {
    answerWith(422, 'no preset answer left for the save dialog', 'text/plain; charset=utf-8');
    await expect(save()).rejects.toThrow('no preset answer left for the save dialog');
  });

  it('fails on an answer of the wrong form', async () => {
    answerWith(200, '42');
    await expect(ask('?')).rejects.toThrow('unexpected answer');
  });

  it('goes to the browser front end with its token', async () => {
    host({ protocol: 'http:', hash: '#token=abc123', origin: 'http://127.0.0.1:4000' });
    const sent = answerWith(200, 'false');
    expect(await ask('Close?')).toBe(false);
    expect(sent[0].url).toBe('http://127.0.0.1:4000/dialog/ask');
    expect(sent[0].headers.Authorization).toBe('Bearer abc123');
  });

  it('fails without a bridge', async () => {
    host({ protocol: 'file:', hash: '', origin: 'null' });
    const fetch = vi.fn();
    vi.stubGlobal('fetch', fetch);
    await expect(open()).rejects.toThrow('no modelling service');
    expect(fetch).not.toHaveBeenCalled();
  });
});

describe("the page's own dialogs", () => {
  const page: PageDialogs = {
    open: vi.fn(async () => '/srv/page.plovex'),
    save: vi.fn(async () => '/srv/saved.plovex'),
    ask: vi.fn(async () => true),
  };

  /** Answers `native_dialogs` with `shows` and every dialog with null; records the requests. */
  function service(shows: string, status = 200) {
    const sent: string[] = [];
    vi.stubGlobal('fetch', async (url: string) => {
      sent.push(url.replace(/^[a-z]+:\/\/[^/]+/, ''));
      if (url.endsWith('/ipc/native_dialogs')) return new Response(shows, { status });
      return new Response('null', { status: 200, headers: { 'Content-Type': 'application/json' } });
    });
    return sent;
  }

  beforeEach(() => {
    host({ protocol: 'http:', hash: '#token=abc123', origin: 'http://127.0.0.1:4000' });
    installPageDialogs(page);
    vi.mocked(page.open).mockClear();
  });
  afterEach(() => {
    installPageDialogs(null);
    vi.unstubAllGlobals();
    resetBridge();
  });

  it('answer for the service that shows none, which is asked only once', async () => {
    const sent = service('false');
    const filters = [{ name: 'Plovex Part', extensions: ['plovex'] }];
    expect(await open({ filters })).toBe('/srv/page.plovex');
    expect(await save({ defaultPath: 'Part1.plovex' })).toBe('/srv/saved.plovex');
    expect(await ask('Close?', { kind: 'warning' })).toBe(true);
    expect(page.open).toHaveBeenCalledWith({ filters });
    expect(page.save).toHaveBeenCalledWith({ defaultPath: 'Part1.plovex' });
    expect(page.ask).toHaveBeenCalledWith('Close?', { kind: 'warning' });
    expect(sent).toEqual(['/ipc/native_dialogs']);
  });

  it.each([
    ['shows its own or preset answers', 'true', 200, ['/ipc/native_dialogs', '/dialog/open', '/dialog/open']],
    // a failed question leaves the dialog to the service, and is asked again
    ['cannot say', 'broken', 422, ['/ipc/native_dialogs', '/dialog/open', '/ipc/native_dialogs', '/dialog/open']],
  ])('stay away while the service %s', async (_, shows, status, expected) => {
    const sent = service(shows, status);
    expect(await open()).toBeNull();
    expect(await open()).toBeNull();
    expect(page.open).not.toHaveBeenCalled();
    expect(sent).toEqual(expected);
  });

  it('never show in the desktop program', async () => {
    host({ protocol: 'plovex:', hash: '', origin: 'null' });
    const sent = service('false');
    expect(await open()).toBeNull();
    expect(sent).toEqual(['/dialog/open']);
    expect(page.open).not.toHaveBeenCalled();
  });
});
