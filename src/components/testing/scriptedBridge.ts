// A command bridge for tests, scripted in memory: the page is served by the browser front end
// (its URL carries a token), and every request goes through the real bridge and the real dialog
// and file wrappers to a fake `fetch` that answers from a table of files and preset dialog
// answers. A command can be held, so a test decides when its answer arrives.
import { vi } from 'vitest';
import { resetBridge } from '../../kernel/bridge';

export interface Held {
  /** the held request has arrived */
  readonly arrived: Promise<void>;
  /** lets the held request go on and be answered as usual */
  release(): void;
}

export interface ScriptedBridge {
  files: Map<string, string>;
  /** files read as bytes (`load_bytes`): path -> contents */
  bytes: Map<string, Uint8Array>;
  /** answers of the native dialogs, taken in order like the program's test presets */
  dialogs: { open: (string | null)[]; save: (string | null)[]; ask: boolean[] };
  /** the requests, as "/ipc/load_text /a.plovex" or "/dialog/ask" */
  log: string[];
  /** errors to answer for commands: command name -> error text */
  failing: Map<string, string>;
  /** STEP conversions the service finds for Inventor files: source path -> STEP path */
  conversions: Map<string, string>;
  /** the arguments of every `export_model` answered */
  exports: Record<string, unknown>[];
  /** the options of every save dialog asked for */
  saveDialogs: Record<string, unknown>[];
  /** holds the next request of that path ("/ipc/save_text", "/dialog/open") until released */
  hold(path: string): Held;
  stop(): void;
}

function fileError(path: string): string {
  return `${path}: No such file or directory (os error 2)`;
}

export function scriptedBridge(): ScriptedBridge {
  const files = new Map<string, string>();
  const bytes = new Map<string, Uint8Array>();
  const dialogs: ScriptedBridge['dialogs'] = { open: [], save: [], ask: [] };
  const log: string[] = [];
  const failing = new Map<string, string>();
  const conversions = new Map<string, string>();
  const exports: Record<string, unknown>[] = [];
  const saveDialogs: Record<string, unknown>[] = [];
  const holds = new Map<string, { arrive: () => void; gate: Promise<void> }[]>();

  function answer(path: string, body: Record<string, unknown>): unknown {
    const command = path.replace(/^\/ipc\//, '');
    const fail = failing.get(command);
    if (fail !== undefined) throw new Error(fail);
    switch (path) {
      case '/ipc/load_text': {
        const text = files.get(body.path as string);
        if (text === undefined) throw new Error(fileError(body.path as string));
        return text;
      }
      case '/ipc/save_text':
        files.set(body.path as string, body.text as string);
        return null;
      case '/ipc/save_base64':
        files.set(body.path as string, body.data as string);
        return null;
      case '/ipc/convert_inventor': {
        const step = conversions.get(body.path as string);
        if (step === undefined) throw new Error(`${body.path as string}: no STEP conversion in the cache`);
        return step;
      }
      case '/ipc/export_model':
        exports.push(body);
        return null;
      case '/dialog/open':
        return dialogs.open.shift() ?? null;
      case '/dialog/save':
        saveDialogs.push(body);
        return dialogs.save.shift() ?? null;
      case '/dialog/ask': {
        const a = dialogs.ask.shift();
        if (a === undefined) throw new Error('no answer preset for the question');
        return a;
      }
      default:
        throw new Error(`${command}: unknown command`);
    }
  }

  window.location.hash = '#token=scripted';
  resetBridge();
  vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
    const path = new URL(url).pathname;
    const body = JSON.parse(init.body as string) as Record<string, unknown>;
    log.push(typeof body.path === 'string' ? `${path} ${body.path}` : path);
    const held = holds.get(path)?.shift();
    if (held) {
      held.arrive();
      await held.gate;
    }
    try {
      if (path === '/ipc/load_bytes') {
        const data = bytes.get(body.path as string);
        if (data === undefined) throw new Error(fileError(body.path as string));
        const sent = data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength) as ArrayBuffer;
        return new Response(sent, { status: 200, headers: { 'Content-Type': 'application/octet-stream' } });
      }
      const value = answer(path, body);
      return new Response(JSON.stringify(value), { status: 200, headers: { 'Content-Type': 'application/json' } });
    } catch (e) {
      return new Response((e as Error).message, { status: 422, headers: { 'Content-Type': 'text/plain' } });
    }
  });

  return {
    files,
    bytes,
    dialogs,
    log,
    failing,
    conversions,
    exports,
    saveDialogs,
    hold(path) {
      let arrive = () => {};
      let release = () => {};
      const arrived = new Promise<void>((r) => (arrive = r));
      const gate = new Promise<void>((r) => (release = r));
      holds.set(path, [...(holds.get(path) ?? []), { arrive, gate }]);
      return { arrived, release };
    },
    stop() {
      vi.unstubAllGlobals();
      window.location.hash = '';
      try {
        window.sessionStorage.clear();
      } catch {
        // nothing stored
      }
      resetBridge();
    },
  };
}
