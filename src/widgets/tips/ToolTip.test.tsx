// The tooltip card: its delay, its place under the button and inside the window, its text found
// with or without the sketch prefix, its pictures drawn only once their files load, and nothing
// when the pointer leaves early or the card is suppressed.
// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mount, unmountAll } from '../testing/dom';
import { TIP_DELAY_MS, tipPlace, useToolTip, type TipInfo } from './ToolTip';

function Hover({ info, disabled = false }: { info: TipInfo; disabled?: boolean }) {
  const tip = useToolTip(info, disabled);
  return (
    <button type="button" onPointerEnter={tip.enter} onPointerLeave={tip.leave}>
      {info.label}
      {tip.card}
    </button>
  );
}

/** Image files that "load" for the names given; the others never do, as a missing file. */
function stubImages(present: string[]) {
  class FakeImage {
    onload: (() => void) | null = null;
    set src(url: string) {
      if (present.some((p) => url.endsWith(`tips/${p}`))) queueMicrotask(() => this.onload?.());
    }
  }
  vi.stubGlobal('Image', FakeImage);
}

let button: HTMLButtonElement;
const card = () => document.querySelector<HTMLElement>('.tool-tip');

function show(info: TipInfo, rect = { left: 100, bottom: 50 }, disabled = false) {
  const host = mount(<Hover info={info} disabled={disabled} />);
  button = host.querySelector('button')!;
  button.getBoundingClientRect = () => ({ left: rect.left, bottom: rect.bottom }) as DOMRect;
  act(() => button.dispatchEvent(new Event('pointerover', { bubbles: true })));
  return host;
}

beforeEach(() => {
  vi.useFakeTimers();
  stubImages([]);
});
afterEach(() => {
  unmountAll();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

async function wait(ms: number) {
  await act(async () => {
    vi.advanceTimersByTime(ms);
    await Promise.resolve();
  });
}

describe('useToolTip', () => {
  it('shows nothing before 550 ms, then the card under the button', async () => {
    show({ icon: 'extrude', label: 'Extrude', key: 'E', id: 'extrude' });
    await wait(TIP_DELAY_MS - 1);
    expect(card()).toBeNull();
    await wait(1);
    expect(card()!.style.left).toBe('100px');
    expect(card()!.style.top).toBe('56px');
    expect(card()!.querySelector('.tip-key')!.textContent).toBe('E');
    expect(card()!.querySelector('.tip-what')!.textContent).toMatch(/^Pushes a closed sketch profile/);
    expect(card()!.querySelector('.tip-how')!.textContent).toMatch(/^Click the profile area/);
  });

  it.each([
    ['inside', 300, 1500, 300],
    ['near the right edge', 1400, 1500, 1092],
    ['near the left edge', 2, 1500, 8],
    ['in a window narrower than the card', 50, 300, 8],
  ])('places the card %s', (_, left, width, x) => {
    expect(tipPlace({ left, bottom: 20 }, width)).toEqual({ x, y: 26 });
  });

  it("finds a sketch variant's text without the prefix and its picture with it", async () => {
    stubImages(['sk-rect3-b.jpg']);
    show({ icon: 'rect', label: 'Three Point Rectangle', id: 'sk-rect3' });
    await wait(TIP_DELAY_MS);
    expect(card()!.querySelector('.tip-what')!.textContent).toBe('Rectangle from three points (rotated rectangles).');
    const pictures = [...card()!.querySelectorAll('img')].map((i) => i.getAttribute('src'));
    expect(pictures).toEqual(['/tips/sk-rect3-b.jpg']);
    expect(card()!.querySelector('figcaption')).toBeNull();
  });

  it('captions a before and after pair', async () => {
    stubImages(['fillet-a.jpg', 'fillet-b.jpg']);
    show({ icon: 'fillet', label: 'Fillet', id: 'fillet' });
    await wait(TIP_DELAY_MS);
    expect([...card()!.querySelectorAll('figcaption')].map((c) => c.textContent)).toEqual(['Before', 'After']);
    expect(card()!.querySelector('.tip-arrow')!.textContent).toBe('→');
  });

  it('draws no picture whose file is missing, nor half a pair', async () => {
    stubImages(['fillet-b.jpg']);
    show({ icon: 'fillet', label: 'Fillet', id: 'fillet' });
    await wait(TIP_DELAY_MS);
    expect(card()!.querySelector('img')).toBeNull();
    expect(card()!.querySelector('figure')).toBeNull();
    expect(card()!.querySelector('.tip-pics')).toBeNull();
  });

  it('without a tooltip key shows the head only', async () => {
    show({ icon: 'derive', label: 'Derive' });
    await wait(TIP_DELAY_MS);
    expect(card()!.children).toHaveLength(1);
    expect(card()!.textContent).toBe('Derive');
  });

  it('leaving early shows nothing; leaving later hides the card', async () => {
    show({ icon: 'extrude', label: 'Extrude', id: 'extrude' });
    await wait(300);
    act(() => button.dispatchEvent(new Event('pointerout', { bubbles: true })));
    await wait(1000);
    expect(card()).toBeNull();
    act(() => button.dispatchEvent(new Event('pointerover', { bubbles: true })));
    await wait(TIP_DELAY_MS);
    expect(card()).not.toBeNull();
    act(() => button.dispatchEvent(new Event('pointerout', { bubbles: true })));
    expect(card()).toBeNull();
  });

  it('draws no card while suppressed', async () => {
    show({ icon: 'extrude', label: 'Extrude', id: 'extrude' }, undefined, true);
    await wait(TIP_DELAY_MS * 2);
    expect(card()).toBeNull();
  });
});
