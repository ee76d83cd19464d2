// The top bar's buttons act on the active history and say their shortcuts the Linux way; the
// help dialog lists the shortcuts and closes from its backdrop, "Got it" or Escape, not from inside.
// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { checkServiceReach, resetBridge } from '../../kernel/bridge';
import { act } from 'react';
import { drawingActions } from '../../drawing/actions';
import { resetDrawingHistory } from '../../drawing/history';
import { startEnvironment } from '../../boot/compose';
import { drawingEnvironment } from '../../drawing/install';
import { sketchEnvironment } from '../../sketch/editor/environment';
import { useDrawing } from '../../drawing/store';
import { offerKey } from '../../model/input';
import { useStore } from '../../model/store';
import { part, resetStore } from '../../model/testing/storeFixtures';
import { click, mount, settle, unmountAll } from '../../widgets/testing/dom';
import { HelpDialog } from './HelpDialog';
import { TopBar } from './TopBar';

const st = () => useStore.getState();
let host: HTMLElement;
const button = (name: string) => host.querySelector<HTMLButtonElement>(`button[aria-label="${name}"]`)!;

beforeEach(() => resetStore());
afterEach(() => unmountAll());

describe('TopBar', () => {
  it('shows the mark, the name and each button’s shortcut', () => {
    host = mount(<TopBar onHelp={() => {}} />);
    const logo = host.querySelector('img')!;
    expect([logo.getAttribute('src'), logo.getAttribute('alt')]).toEqual(['/vimrek-logo.png', 'Vimrek']);
    expect(host.querySelector('.brand')!.textContent).toBe('Plovex');
    expect(['New', 'Open', 'Save', 'Undo', 'Redo'].map((n) => button(n).title)).toEqual([
      'New (Ctrl+N)',
      'Open (Ctrl+O)',
      'Save (Ctrl+S)',
      'Undo (Ctrl+Z)',
      'Redo (Shift+Ctrl+Z)',
    ]);
    expect(button('Help').title).toBe('Help & shortcuts');
  });

  it('enables undo and redo by the active history’s counts, and steps it', () => {
    host = mount(<TopBar onHelp={() => {}} />);
    expect([button('Undo').disabled, button('Redo').disabled]).toEqual([true, true]);
    settle(() => st().commit([part(1)]));
    expect([button('Undo').disabled, button('Redo').disabled]).toEqual([false, true]);
    click(button('Undo'));
    expect(st().features).toEqual([]);
    expect([button('Undo').disabled, button('Redo').disabled]).toEqual([true, false]);
    click(button('Redo'));
    expect(st().features).toEqual([part(1)]);
  });

  it('disables undo in a fresh sketch and in a drawing, though the part has history', () => {
    const stops = [startEnvironment(sketchEnvironment), startEnvironment(drawingEnvironment)];
    try {
      useStore.setState({ features: [part(1)], past: [[]] });
      host = mount(<TopBar onHelp={() => {}} />);
      expect(button('Undo').disabled).toBe(false);
      settle(() => useStore.setState({ mode: 'sketch' }));
      expect(button('Undo').disabled).toBe(true);
      settle(() => useStore.setState({ mode: 'model', env: 'drawing' }));
      expect(button('Undo').disabled).toBe(true);
    } finally {
      stops.reverse().forEach((stop) => stop());
    }
  });

  it('steps the drawing’s own history in a drawing, and leaves the part alone', async () => {
    const remove = startEnvironment(drawingEnvironment);
    const paper = () => useDrawing.getState().sheets[0]?.paper;
    // the counts reach the drawing store a microtask after each change
    const step = (change: () => void) =>
      act(async () => {
        change();
        await new Promise((r) => setTimeout(r, 0));
      });
    try {
      useStore.setState({ features: [part(1)], past: [[]], env: 'drawing' });
      drawingActions.ensureSheet();
      host = mount(<TopBar onHelp={() => {}} />);
      expect([button('Undo').disabled, button('Redo').disabled]).toEqual([true, true]);
      await step(() => drawingActions.setSheet({ paper: 'A4' }));
      expect([button('Undo').disabled, button('Redo').disabled]).toEqual([false, true]);
      await step(() => button('Undo').click());
      expect([paper(), st().features, st().past.length]).toEqual(['A3', [part(1)], 1]);
      expect([button('Undo').disabled, button('Redo').disabled]).toEqual([true, false]);
      await step(() => button('Redo').click());
      expect([paper(), button('Undo').disabled, button('Redo').disabled]).toEqual(['A4', false, true]);
    } finally {
      await step(() => {
        remove();
        resetDrawingHistory();
        useDrawing.setState({ sheets: [], active: 0, lines: {} });
      });
    }
  });

  it('shows the kernel state and opens the help', () => {
    const onHelp = vi.fn();
    host = mount(<TopBar onHelp={onHelp} />);
    // the page in this test has no service behind it
    expect(host.querySelector('.kernel-pill')!.textContent).toBe('Preview mode · kernel offline');
    click(button('Help'));
    expect(onHelp).toHaveBeenCalledTimes(1);
  });

  it('goes offline when the service turns the page away after it was ready', async () => {
    window.location.hash = '#token=abc123';
    resetBridge();
    const refuse = vi.spyOn(globalThis, 'fetch').mockResolvedValue(new Response('', { status: 401 }));
    try {
      host = mount(<TopBar onHelp={() => {}} />);
      const pill = host.querySelector('.kernel-pill')!;
      expect(pill.textContent).toBe('Kernel ready · OpenCASCADE');
      await act(() => checkServiceReach());
      expect(pill.textContent).toBe('Preview mode · kernel offline');
    } finally {
      refuse.mockRestore();
      window.location.hash = '';
      sessionStorage.clear();
      resetBridge();
    }
  });
});

describe('HelpDialog', () => {
  it('lists the shortcuts with Linux keys and closes from the backdrop or "Got it" only', () => {
    const onClose = vi.fn();
    host = mount(<HelpDialog onClose={onClose} />);
    const dialog = host.querySelector('[role="dialog"]')!;
    expect(dialog.querySelector('h2')!.textContent).toBe('Shortcuts');
    const rows = Object.fromEntries(
      [...dialog.querySelectorAll('tr')].map((r) => [r.cells[0].textContent, r.cells[1].textContent]),
    );
    expect(Object.keys(rows)).toHaveLength(17);
    expect(rows['Undo / Redo']).toBe('Ctrl+Z / Shift+Ctrl+Z');
    expect(rows['Save / Open / New']).toBe('Ctrl+S / Ctrl+O / Ctrl+N');
    expect(rows['Extrude · Revolve · Hole']).toBe('E · R · H');
    click(dialog.querySelector('td')!);
    expect(onClose).not.toHaveBeenCalled();
    click(host.querySelector('.backdrop')!);
    click([...dialog.querySelectorAll('button')].find((b) => b.textContent === 'Got it')!);
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it('closes on Escape, and leaves other keys to the workbench', () => {
    const onClose = vi.fn();
    host = mount(<HelpDialog onClose={onClose} />);
    expect(offerKey(new KeyboardEvent('keydown', { key: 's' }), st())).toBeNull();
    expect(offerKey(new KeyboardEvent('keydown', { key: 'Escape' }), st())).toBe('overlay');
    expect(onClose).toHaveBeenCalledOnce();
  });
});
