// Mounting and poking components in the tests of the browser tree and the timeline (jsdom): a
// root that renders inside `act`, and the pointer events the views answer to.
import { act, type ReactNode } from 'react';
import { createRoot } from 'react-dom/client';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export interface Mounted {
  el: HTMLElement;
  unmount: () => void;
}

export function mount(node: ReactNode): Mounted {
  const el = document.createElement('div');
  document.body.appendChild(el);
  const root = createRoot(el);
  act(() => root.render(node));
  return {
    el,
    unmount: () => {
      act(() => root.unmount());
      el.remove();
    },
  };
}

/** Runs a change of the store (or anything that renders) inside `act`. */
export function change(run: () => void): void {
  act(run);
}

type MouseInit = { clientX?: number; clientY?: number; button?: number; detail?: number };

export function fire(target: EventTarget, type: string, init: MouseInit = {}): void {
  act(() => {
    target.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, detail: 1, ...init }));
  });
}

export const click = (el: Element, init?: MouseInit) => fire(el, 'click', init);
export const doubleClick = (el: Element) => {
  fire(el, 'click', { detail: 1 });
  fire(el, 'click', { detail: 2 });
  fire(el, 'dblclick', { detail: 2 });
};
export const rightClick = (el: Element, clientX = 10, clientY = 10) => fire(el, 'contextmenu', { clientX, clientY });

/** Types a key into an element, bubbling as the browser would. */
export function key(el: Element, k: string): void {
  act(() => {
    el.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true }));
  });
}

/** Sets an input's value the way React notices. */
export function typeInto(input: HTMLInputElement, text: string): void {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  act(() => {
    setter.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

/** The labels of the open context menu's entries, "-" for a separator, "(off)" after a disabled one. */
export function menuEntries(): string[] {
  const menu = document.querySelector('.ctx-menu');
  if (!menu) return [];
  return Array.from(menu.children, (c) => {
    if (c.classList.contains('ctx-sep')) return '-';
    return c.textContent + ((c as HTMLButtonElement).disabled ? ' (off)' : '');
  });
}

export function menuItem(label: string): HTMLButtonElement {
  const item = Array.from(document.querySelectorAll<HTMLButtonElement>('.ctx-item')).find(
    (b) => b.textContent === label,
  );
  if (!item) throw new Error(`no menu entry ${label}; the menu has ${menuEntries().join(', ')}`);
  return item;
}
