// The notice that the page cannot reach the modelling service: a stale or wrong token in the
// browser front end's address, or a service that stopped answering. It stands over the workbench
// until the page is opened again, so an empty frame never passes for a working one.
import { serviceUnreachable, UNREACHABLE_EVENT } from '../kernel/bridge';

const NOTICE_ID = 'service-unreachable';

/** Shows `reason` plainly at the top of the page (once; a second call changes nothing). */
export function showUnreachable(reason: string): void {
  if (typeof document === 'undefined' || document.getElementById(NOTICE_ID)) return;
  const notice = document.createElement('div');
  notice.id = NOTICE_ID;
  notice.setAttribute('role', 'alert');
  notice.textContent = reason;
  Object.assign(notice.style, {
    position: 'fixed',
    inset: '0 0 auto 0',
    zIndex: '2147483647',
    padding: '12px 16px',
    background: '#8a1c1c',
    color: '#ffffff',
    font: '14px/1.4 system-ui, sans-serif',
    textAlign: 'center',
  });
  document.body.append(notice);
}

/** Shows the notice whenever the bridge is turned away later, and at once if it already was. */
export function watchServiceReach(): void {
  if (typeof window === 'undefined') return;
  window.addEventListener(UNREACHABLE_EVENT, (e) => showUnreachable(String((e as CustomEvent).detail)));
  const reason = serviceUnreachable();
  if (reason) showUnreachable(reason);
}
