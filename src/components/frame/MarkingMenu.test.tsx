// The marking menu on its own: items sit at their slots and hang away from the centre, a choice
// closes the menu before it runs, disabled items do nothing, the list drops down under its
// button, and a press outside (after the opening press) or Escape closes the menu. Opened near the
// window's edge it slides in by the least that keeps its items inside, and an item that lands
// under the pointer waits for the pointer to move before a click runs it.
// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { click, mount, unmountAll } from '../../widgets/testing/dom';
import { installFrameListeners } from './frameKeys';
import { MarkingMenu, SLOT_OFFSETS, type MenuItem, type Radial } from './MarkingMenu';

let log: string[];
const item = (label: string, more: Partial<MenuItem> = {}): MenuItem => ({
  label,
  run: () => log.push(`run ${label}`),
  ...more,
});
const onClose = () => log.push('close');

/** Opens the menu at a client point; gives the element it is drawn in (the page's body). */
function open(radial: Radial, list: MenuItem[] = [], at = { x: 300, y: 200 }) {
  mount(<MarkingMenu x={at.x} y={at.y} radial={radial} list={list} listTitle="More" onClose={onClose} />);
  return document.body;
}
const slotButton = (host: HTMLElement, slot: string) => host.querySelector<HTMLElement>(`[data-slot="${slot}"]`)!;

// keys reach an open menu through the frame's input router
let removeRouter = () => {};
beforeEach(() => {
  log = [];
  vi.useFakeTimers();
  removeRouter = installFrameListeners(window);
});
afterEach(() => {
  removeRouter();
  unmountAll();
  vi.useRealTimers();
});

describe('MarkingMenu', () => {
  it('puts each item at its slot, hanging left of the centre, right of it, or centred', () => {
    const host = open({ n: item('Line'), e: item('Extrude'), sw: item('Hide'), w: item('Repeat') });
    expect(host.querySelector<HTMLElement>('.mm-anchor')!.style).toMatchObject({ left: '300px', top: '200px' });
    const placed = (slot: 'n' | 'e' | 'sw' | 'w') => {
      const { left, top, transform } = slotButton(host, slot).style;
      return [left, top, transform];
    };
    expect(placed('n')).toEqual(['0px', '-88px', 'translate(-50%, -50%)']);
    expect(placed('e')).toEqual(['128px', '0px', 'translate(0, -50%)']);
    expect(placed('sw')).toEqual(['-118px', '50px', 'translate(-100%, -50%)']);
    expect(placed('w')).toEqual([`${SLOT_OFFSETS.w[0]}px`, '0px', 'translate(-100%, -50%)']);
    expect(host.querySelectorAll('.mm-item')).toHaveLength(4);
    expect(host.querySelector('.mm-more')).toBeNull();
  });

  it('closes first, then runs the chosen item; a disabled one does nothing', () => {
    const host = open({ n: item('Line'), ne: item('Arc', { disabled: true }) });
    click(slotButton(host, 'ne'));
    expect(log).toEqual([]);
    click(slotButton(host, 'n'));
    expect(log).toEqual(['close', 'run Line']);
  });

  it('drops the list down under its button, with check marks, icons and separators', () => {
    const list = [
      item('Grid', { check: true }),
      item('-'),
      item('Look At', { icon: 'lookAt' }),
      item('Off', { disabled: true }),
    ];
    const host = open({}, list);
    const more = host.querySelector<HTMLElement>('.mm-more')!;
    expect(more.textContent).toBe('More');
    expect([more.style.left, more.style.top]).toEqual(['0px', '70px']);
    click(more);
    const drop = host.querySelector<HTMLElement>('.mm-list')!;
    expect([drop.style.left, drop.style.top]).toEqual(['-90px', '90px']);
    const rows = [...drop.children].map((r) => (r.classList.contains('mm-sep') ? '-' : r.textContent));
    expect(rows).toEqual(['✓Grid', '-', 'Look At', 'Off']);
    expect(drop.querySelector('svg[data-icon="lookAt"]')).not.toBeNull();
    click(drop.querySelectorAll('button')[2]);
    expect(log).toEqual([]);
    click(drop.querySelectorAll('button')[1]);
    expect(log).toEqual(['close', 'run Look At']);
    click(more);
    expect(host.querySelector('.mm-list')).toBeNull();
  });

  it('closes on a press outside once the opening press is over, not on one inside', () => {
    const host = open({ n: item('Line') });
    const outside = document.createElement('div');
    document.body.append(outside);
    // the press that opened it is still going on: it must not close the menu
    act(() => outside.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true })));
    expect(log).toEqual([]);
    act(() => vi.advanceTimersByTime(0));
    act(() => host.querySelector('.mm-center')!.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true })));
    expect(log).toEqual([]);
    act(() => outside.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true })));
    expect(log).toEqual(['close']);
  });

  describe('near the edge of a 1024 × 768 window', () => {
    // jsdom lays nothing out: each item is taken as 120 × 28 px, placed as its style says
    const ITEM = { width: 120, height: 28 };
    const px = (v: string) => parseFloat(v) || 0;
    beforeEach(() => {
      vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
        const anchor = this.parentElement;
        if (!this.classList.contains('mm-item') || !anchor) return new DOMRect();
        const x = px(anchor.style.left) + px(this.style.left);
        const y = px(anchor.style.top) + px(this.style.top);
        const hang = this.style.transform.startsWith('translate(-100%')
          ? 1
          : this.style.transform.startsWith('translate(0')
            ? 0
            : 0.5;
        return new DOMRect(x - hang * ITEM.width, y - ITEM.height / 2, ITEM.width, ITEM.height);
      });
    });
    afterEach(() => vi.restoreAllMocks());

    const shift = (body: HTMLElement) => body.querySelector<HTMLElement>('.mm-anchor')!.style.translate;
    const move = (target: Element, x: number, y: number) =>
      act(() => target.dispatchEvent(new MouseEvent('pointermove', { bubbles: true, clientX: x, clientY: y })));

    it.each([
      // where it opens, the items, the shift the menu gets
      ['in the middle: stays at the pointer', { x: 500, y: 300 }, ['w', 'e', 'n'], ''],
      [
        'at the left edge: its west item ends at the margin',
        { x: 20, y: 300 },
        ['w', 'e'],
        `${4 - (20 - 128 - 120)}px 0px`,
      ],
      [
        'at the right edge: its east item ends at the margin',
        { x: 1000, y: 300 },
        ['w', 'e'],
        `${1024 - 4 - (1000 + 128 + 120)}px 0px`,
      ],
      [
        'in the top left corner',
        { x: 10, y: 10 },
        ['n', 'w', 'sw'],
        `${4 - (10 - 128 - 120)}px ${4 - (10 - 88 - 14)}px`,
      ],
      [
        'at the bottom: its lowest item ends at the margin',
        { x: 500, y: 760 },
        ['se', 'n'],
        `0px ${768 - 4 - (760 + 50 + 14)}px`,
      ],
    ] as const)('%s', (_name, at, slots, want) => {
      const body = open(Object.fromEntries(slots.map((s) => [s, item(s)])), [], at);
      expect(shift(body)).toBe(want);
      for (const b of body.querySelectorAll('.mm-item')) {
        const r = b.getBoundingClientRect();
        const [dx, dy] = (shift(body) || '0px 0px').split(' ').map(px);
        expect(r.left + dx!).toBeGreaterThanOrEqual(4);
        expect(r.right + dx!).toBeLessThanOrEqual(1020);
        expect(r.top + dy!).toBeGreaterThanOrEqual(4);
        expect(r.bottom + dy!).toBeLessThanOrEqual(764);
      }
    });

    it('does not run the item it slid under the pointer until the pointer moves', () => {
      // at x = 20 the west item slides to 4..124 px, under the pointer
      const body = open({ w: item('Start 2D Sketch'), e: item('Extrude') }, [], { x: 20, y: 300 });
      const west = slotButton(body, 'w');
      expect(west.classList.contains('unarmed')).toBe(true);
      expect(slotButton(body, 'e').classList.contains('unarmed')).toBe(false);
      click(west);
      expect(log).toEqual([]);
      // a tremble of the hand does not arm it
      move(west, 22, 302);
      click(west);
      expect(log).toEqual([]);
      move(west, 60, 300);
      expect(west.classList.contains('unarmed')).toBe(false);
      click(west);
      expect(log).toEqual(['close', 'run Start 2D Sketch']);
    });
  });

  it('closes on Escape, which reaches nothing else', () => {
    open({ n: item('Line') });
    const later = vi.fn();
    window.addEventListener('keydown', later);
    const event = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
    act(() => document.body.dispatchEvent(event));
    window.removeEventListener('keydown', later);
    expect(log).toEqual(['close']);
    expect(later).not.toHaveBeenCalled();
  });

  it('leaves nothing listening once it is gone', () => {
    open({ n: item('Line') });
    unmountAll();
    act(() => vi.advanceTimersByTime(0));
    document.body.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true }));
    document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    expect(log).toEqual([]);
  });
});
