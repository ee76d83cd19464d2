// The workbench's road to the modelling service: named commands over the program's command bridge.
//
// Inside the desktop program the page is served from the plovex:// scheme and every command is a
// POST to plovex://app/ipc/<name>. In the browser front end (plovex --serve) the same requests go
// to the serving origin and carry the per-run token that the server printed in the page's URL.
// A plain browser without either has no bridge: hasKernel() answers false.

const TOKEN_KEY = 'plovex.token';

interface Bridge {
  base: string;
  token: string | null;
}

function locate(): Bridge | null {
  if (typeof window === 'undefined' || !window.location) return null;
  const { protocol, hash, origin } = window.location;
  if (protocol === 'plovex:') return { base: 'plovex://app', token: null };
  const match = /(?:^#|&)token=([A-Za-z0-9_-]+)/.exec(hash);
  let token = match ? match[1] : null;
  try {
    if (token) window.sessionStorage.setItem(TOKEN_KEY, token);
    else token = window.sessionStorage.getItem(TOKEN_KEY);
  } catch {
    // storage may be unavailable; the token from the URL still serves this page
  }
  return token ? { base: origin, token } : null;
}

let bridge: Bridge | null | undefined;

/** Why the service turned this page away (its token refused, the service gone), or null. */
let unreachable: string | null = null;

/** The event sent on the window when the service turns the page away; its detail is the reason. */
export const UNREACHABLE_EVENT = 'plovex-service-unreachable';

/**
 * The page cannot reach the service any more: from now on the page is as one without a bridge
 * (hasKernel() answers false, calls fail at once with `reason`), and the window hears of it once.
 */
function turnedAway(reason: string): void {
  if (unreachable) return;
  unreachable = reason;
  bridge = null;
  if (typeof window !== 'undefined') window.dispatchEvent(new CustomEvent(UNREACHABLE_EVENT, { detail: reason }));
}

/** The text the page shows when the service refuses the token of its address. */
export const TOKEN_REFUSED =
  'This page cannot reach the Plovex service: the service refused the token in its address (a service that ' +
  'started again has a new one). Open the address that the service printed.';

function current(): Bridge | null {
  if (bridge === undefined) bridge = locate();
  return bridge;
}

/** Forget the located bridge, so that the next call looks again (tests). */
export function resetBridge(): void {
  bridge = undefined;
  unreachable = null;
}

/** Why the service turned the page away, or null while it is reachable (or was never there). */
export function serviceUnreachable(): string | null {
  return unreachable;
}

/**
 * Asks the browser front end whether it takes this page's token: its "/reach" answers null to a
 * good token and 401 to a stale or wrong one. A page with the
 * desktop bridge, or none, has nothing to ask. Resolves with the reason the page is turned away,
 * or null.
 */
export async function checkServiceReach(): Promise<string | null> {
  const b = current();
  if (!b?.token) return unreachable;
  try {
    const response = await fetch(`${b.base}/reach`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${b.token}`, 'Content-Type': 'application/json' },
      body: '{}',
    });
    if (response.status === 401) turnedAway(TOKEN_REFUSED);
  } catch {
    turnedAway(
      'This page cannot reach the Plovex service: it does not answer. Start it again and open the address it prints.',
    );
  }
  return unreachable;
}

/** True when the page is served by the browser front end (its calls carry the run's token). */
export function servedByBrowserFrontEnd(): boolean {
  return current()?.token != null;
}

/** True when the page can reach the modelling service. */
export function hasKernel(): boolean {
  return current() !== null;
}

/** Answer of a command: parsed JSON, raw bytes, or null. */
export type Answer = unknown;

/**
 * Sends `body` as JSON in a POST to `path` under the bridge (the road of the commands, "/ipc/<name>",
 * and of the native dialogs, "/dialog/<kind>"). Resolves with the parsed JSON answer, an ArrayBuffer
 * for raw bytes, or null; rejects with an Error carrying the answer's error text unchanged. An
 * aborted `signal` ends the call (the service cancels a job whose caller went away).
 */
export async function request(path: string, body: unknown, signal?: AbortSignal): Promise<Answer> {
  const b = current();
  if (!b) throw new Error(unreachable ?? 'no modelling service');
  const headers: Record<string, string> = { 'Content-Type': 'application/json' };
  if (b.token) headers.Authorization = `Bearer ${b.token}`;
  const response = await fetch(`${b.base}${path}`, {
    method: 'POST',
    headers,
    body: JSON.stringify(body),
    signal,
  });
  if (response.status === 401 && b.token) turnedAway(TOKEN_REFUSED);
  if (!response.ok) throw new Error(await response.text());
  const type = response.headers.get('Content-Type') ?? '';
  if (type.startsWith('application/octet-stream')) return await response.arrayBuffer();
  const text = await response.text();
  return text === '' ? null : JSON.parse(text);
}

/**
 * Calls a service command with one object of named arguments. Resolves with the command's JSON
 * answer, an ArrayBuffer for raw bytes, or null; rejects with an Error carrying the service's
 * error text unchanged.
 */
export async function invoke(
  command: string,
  args: Record<string, unknown> = {},
  signal?: AbortSignal,
): Promise<Answer> {
  return request(`/ipc/${command}`, args, signal);
}

/** Subscribes to an event of the service ("update-progress"); returns the function that ends it. */
export function listen(name: string, handler: (payload: unknown) => void): () => void {
  const b = current();
  if (!b) return () => {};
  if (!b.token) {
    const onEvent = (e: Event) => handler((e as CustomEvent).detail);
    window.addEventListener(name, onEvent);
    return () => window.removeEventListener(name, onEvent);
  }
  const source = new EventSource(`${b.base}/events?token=${encodeURIComponent(b.token)}`);
  const onMessage = (e: MessageEvent) => handler(JSON.parse(e.data));
  source.addEventListener(name, onMessage);
  return () => source.close();
}
