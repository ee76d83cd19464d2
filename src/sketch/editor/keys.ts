// The open sketch's share of the keyboard, offered before the shortcuts: keys typed into a text
// field are the field's and chords with Ctrl or Alt are the shortcuts'; single letters are tool
// keys (the registry's) unless a value, a form or a typed box is being entered; everything else
// goes to the editor's logic, which answers whether it took the key (Escape dropping a step,
// Enter ending a spline, digits starting a typed value while a tool runs, Delete removing the
// selection).
import type { EditorCore } from './core';

type KeyInput = Pick<KeyboardEvent, 'key' | 'shiftKey' | 'ctrlKey' | 'metaKey' | 'altKey' | 'target'>;

function inTextField(target: EventTarget | null): boolean {
  const el = target as HTMLElement | null;
  return !!el && (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA' || el.isContentEditable === true);
}

/** Offers the key to the editor's logic; answers whether it took it. */
export function sketchKey(core: EditorCore, e: KeyInput): boolean {
  if (inTextField(e.target)) return false;
  if (e.ctrlKey || e.metaKey || e.altKey) return false;
  const typing =
    core.value !== null || core.form.open || core.precise.open || core.boxes.typing || core.spec().length > 0;
  if (!typing && /^[a-zA-Z]$/.test(e.key)) return false;
  return core.key(e.key, e.shiftKey);
}
