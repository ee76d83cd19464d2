// The marking menu on its own: items sit at their slots and hang away from the centre, a choice
// closes the menu before it runs, disabled items do nothing, the list drops down under its
// button, and a press outside (after the opening press) or Escape closes the menu.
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

function open(radial: Radial, list: MenuItem[] = []) {
  return mount(
    <div style={{ position: 'relative' }}>
      <MarkingMenu x={300} y={200} radial={radial} list={list} listTitle="More" onClose={onClose} />
    </div>,
  );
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
