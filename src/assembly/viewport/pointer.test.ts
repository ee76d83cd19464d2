// The pointer and the keys of the assembly's view on a stand-in view (from above, 10 pixels per
// mm): a release within 4 pixels of its press is a click, a longer move drags; a grounded part
// stays where it is; a whole drag is one undo step on top of the last 80; Escape closes the menu,
// then cancels the command, then clears the selection.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useStore } from '../../model/store';
import { startMove } from '../store';
import { useAsm } from '../state';
import type { AsmDoc } from '../types';
import { fakeView, type FakeView } from './fakeView';
import { asmKey } from './keys';
import { asmPointer, resetPointer, type PointerLike } from './pointer';
import { bodyMesh, openAssembly, rect, shifted } from './testKit';
import { useAsmUi } from './ui';
import { setActiveView } from './view';

const box = bodyMesh([{ type: 'plane', dir: [0, 0, 1], center: [5, 5, 5], tris: rect(0, 0, 10, 10, 5) }], []);
const initial = useStore.getState();
let view: FakeView;
let doc: AsmDoc;
let unset: () => void;

/** Crank (free) at x 0..10, Base (grounded) at x 20..30; a pick finds whichever is under the cursor. */
beforeEach(() => {
  vi.useFakeTimers();
  useStore.setState(initial, true);
  doc = openAssembly([
    { name: 'Crank', mesh: box, T: shifted(0, 0, 0) },
    { name: 'Base', mesh: box, T: shifted(20, 0, 0), grounded: true },
  ]);
  view = fakeView();
  view.picks = (x, y) => {
    const [wx, wy] = view.worldAt(x, y, 5);
    if (wy < 0 || wy > 10) return null;
    const body = wx >= 0 && wx <= 10 ? 0 : wx >= 20 && wx <= 30 ? 1 : -1;
    return body < 0 ? null : { kind: 'face', body, index: 0, point: [wx, wy, 5] };
  };
  unset = setActiveView(view);
  useAsmUi.setState({ tip: null, menu: null });
});
afterEach(() => {
  resetPointer();
  unset();
  vi.useRealTimers();
});

const ev = (x: number, y: number, buttons = 0, button = 0): PointerLike => ({
  clientX: x,
  clientY: y,
  button,
  buttons,
  shiftKey: false,
  ctrlKey: false,
  metaKey: false,
});

/** Presses at a world point, moves by dx pixels in two steps holding the button, releases there. */
function dragFrom(at: [number, number], dx: number): void {
  const p = view.clientOf([...at, 5]);
  asmPointer.down(ev(p.x, p.y, 1), view);
  asmPointer.move(ev(p.x + dx / 2, p.y, 1), view);
  asmPointer.move(ev(p.x + dx, p.y, 1), view);
  asmPointer.up(ev(p.x + dx, p.y), view);
}

const key = (k: string) => ({ key: k, target: null, preventDefault: () => {} }) as unknown as KeyboardEvent;
const xOf = (id: string) => useAsm.getState().doc!.occurrences.find((o) => o.id === id)!.T[12];

describe('the assembly view’s pointer', () => {
  it.each([
    ['3 pixels is a click: the part is selected and stays', 3, [{ kind: 'occ', id: 'o1' }], 0, 0],
    ['4 pixels is still a click', 4, [{ kind: 'occ', id: 'o1' }], 0, 0],
    ['6 pixels is a drag: the free part slides 0.6 mm, one undo step', 6, [], 0.6, 1],
  ] as const)('%s', (_, dx, sel, x, steps) => {
    const p = view.clientOf([5, 5, 5]);
    asmPointer.down(ev(p.x, p.y, 1), view);
    if (dx > 4) asmPointer.move(ev(p.x + dx / 2, p.y, 1), view);
    asmPointer.move(ev(p.x + dx, p.y, 1), view);
    asmPointer.up(ev(p.x + dx, p.y), view);
    expect(useAsm.getState().sel).toEqual(sel);
    expect(xOf('o1')).toBeCloseTo(x, 9);
    expect(useAsm.getState().past).toHaveLength(steps);
    expect(view.controls.enabled).toBe(true);
  });

  it('leaves a grounded part where it is, says so and records nothing', () => {
    dragFrom([25, 5], 40);
    expect(xOf('o2')).toBe(20);
    expect(useStore.getState().message?.text).toBe('Base:1 is grounded');
    expect(useAsm.getState().past).toHaveLength(0);
  });

  it('records a drag as one step: the last 80 entries, then the document at the press', () => {
    const old = Array.from({ length: 100 }, (_, i) => ({ ...doc, joints: [], n: i }) as unknown as AsmDoc);
    useAsm.setState({ past: old, future: [doc] });
    const pressed = useAsm.getState().doc;
    dragFrom([5, 5], 30);
    const s = useAsm.getState();
    expect(xOf('o1')).toBeCloseTo(3, 9);
    expect(s.past).toHaveLength(81);
    expect(s.past.slice(0, 80)).toEqual(old.slice(-80));
    expect(s.past[80]).toBe(pressed);
    expect(s.future).toEqual([]);
    expect(useStore.getState().dirty).toBe(true);
  });

  it('applies the moves of a drag once per frame, from the latest pointer', () => {
    const p = view.clientOf([5, 5, 5]);
    asmPointer.down(ev(p.x, p.y, 1), view);
    for (const dx of [10, 20, 30, 40]) asmPointer.move(ev(p.x + dx, p.y, 1), view);
    expect(xOf('o1')).toBe(0);
    vi.advanceTimersByTime(20);
    expect(xOf('o1')).toBeCloseTo(4, 9);
    asmPointer.up(ev(p.x + 40, p.y), view);
  });

  it('opens the view’s menu on a right click, selecting the part under it', () => {
    const p = view.clientOf([5, 5, 5]);
    asmPointer.down(ev(p.x, p.y, 2, 2), view);
    asmPointer.up(ev(p.x, p.y, 0, 2), view);
    expect(useAsmUi.getState().menu).toEqual({ x: p.x, y: p.y, occ: 'o1' });
    expect(useAsm.getState().sel).toEqual([{ kind: 'occ', id: 'o1' }]);
  });

  it('names the part under the cursor in a tip, and tints it', () => {
    const p = view.clientOf([25, 5, 5]);
    asmPointer.move(ev(p.x, p.y), view);
    expect(useAsmUi.getState().tip).toEqual({ x: p.x, y: p.y, text: 'Base:1' });
    expect(useAsm.getState().hover).toEqual({ kind: 'occ', id: 'o2' });
    expect(view.scene.getObjectByName('asm-overlay')?.children).toHaveLength(1);
    asmPointer.leave();
    expect([useAsmUi.getState().tip, useAsm.getState().hover]).toEqual([null, null]);
  });
});

describe('the assembly view’s keys', () => {
  it('Escape closes the menu, then cancels the command, then clears the selection', () => {
    useAsm.setState({ sel: [{ kind: 'occ', id: 'o1' }] });
    startMove();
    useAsm.setState({ sel: [{ kind: 'occ', id: 'o1' }] });
    useAsmUi.setState({ menu: { x: 1, y: 2, occ: null } });
    const after = () => [
      useAsmUi.getState().menu !== null,
      useAsm.getState().tool?.kind ?? null,
      useAsm.getState().sel.length,
    ];
    const seen = [0, 1, 2].map(() => (asmKey(key('Escape')), after()));
    expect(seen).toEqual([
      [false, 'move', 1],
      [false, null, 1],
      [false, null, 0],
    ]);
  });

  it('swallows other keys while a command runs, and lets F6 and other Ctrl chords through', () => {
    expect([asmKey(key('F6')), asmKey(key('q'))]).toEqual([false, true]);
    startMove(['o1']);
    const before = useAsm.getState().doc;
    expect(asmKey(key('Delete'))).toBe(true);
    expect(useAsm.getState().doc).toBe(before);
    expect(asmKey({ key: 's', ctrlKey: true, target: null } as unknown as KeyboardEvent)).toBe(false);
  });
});
