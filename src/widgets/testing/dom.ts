// Helpers for the widget and dialog tests that render into jsdom: mounting a React tree, typing
// into a text field the way a keystroke does, pressing keys and clicking. Each step runs inside
// React's act so the tree has settled before the test looks at it.
import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let mounted: { root: Root; host: HTMLElement }[] = [];

export function mount(tree: ReactNode): HTMLElement {
  const host = document.createElement('div');
  document.body.append(host);
  const root = createRoot(host);
  act(() => root.render(tree));
  mounted.push({ root, host });
  return host;
}

/** Unmounts everything `mount` rendered; for afterEach. */
export function unmountAll(): void {
  for (const { root, host } of mounted) {
    act(() => root.unmount());
    host.remove();
  }
  mounted = [];
}

const valueSetter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;

/** Replaces the field's text as typing does: the value changes, then an input event fires. */
export function typeInto(input: HTMLInputElement, text: string): void {
  act(() => {
    input.focus();
    valueSetter.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

export function press(target: HTMLElement, key: string): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
  act(() => {
    target.dispatchEvent(event);
  });
  return event;
}

export function click(target: Element): void {
  act(() => {
    target.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true }));
    target.dispatchEvent(new MouseEvent('click', { bubbles: true }));
  });
}

export function blur(input: HTMLInputElement): void {
  act(() => input.blur());
}

/** Runs a change from outside the tree (a store action, say) and lets React settle. */
export function settle(change: () => void): void {
  act(change);
}
