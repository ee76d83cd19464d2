import { describe, expect, it } from 'vitest';
import { clickModifier, judgeClick, type Release } from './clicks';

const left: Release = { pressButton: 0, button: 0, dx: 0, dy: 0, alt: false, navMode: null, inSketch: false };

describe('judging a release', () => {
  it.each([
    ['a still left click', {}, 'click'],
    ['30 px of hand jitter is still a click', { dx: 18, dy: 24 }, 'click'],
    ['40 px is the limit outside a sketch', { dx: 40 }, 'click'],
    ['beyond 40 px is a drag', { dx: 41 }, 'drag'],
    ['in the sketch editor 16 px is a click', { inSketch: true, sketchTool: 'line', dx: 16 }, 'click'],
    ['in the sketch editor 17 px is a drag', { inSketch: true, sketchTool: 'line', dx: 17 }, 'drag'],
    ['with the sketch select tool 6 px is a drag', { inSketch: true, sketchTool: 'select', dx: 6 }, 'drag'],
    ['with the stretch tool 5 px is a click', { inSketch: true, sketchTool: 'stretch', dy: 5 }, 'click'],
    ['a right click within 5 px', { pressButton: 2, button: 2, dx: 3, dy: 4 }, 'click'],
    ['a right drag of 6 px orbited', { pressButton: 2, button: 2, dx: 6 }, 'drag'],
    ['an Alt left release is held to 5 px', { alt: true, dx: 8 }, 'drag'],
    ['another button than the pressed one', { pressButton: 2, button: 0 }, 'drag'],
    ['the pan mode keeps a short click', { navMode: 'pan', dx: 3 }, 'click'],
    ['the pan mode turns 5 px into navigation', { navMode: 'pan', dx: 5 }, 'navigated'],
    ['the orbit mode leaves a right click alone', { navMode: 'orbit', pressButton: 2, button: 2, dx: 2 }, 'click'],
  ] as const)('%s', (_name, patch, verdict) => {
    expect(judgeClick({ ...left, ...patch })).toBe(verdict);
  });
});

describe('click modifiers', () => {
  it.each([
    [{ ctrlKey: true, metaKey: false, shiftKey: true }, true, 'remove'],
    [{ ctrlKey: false, metaKey: true, shiftKey: false }, false, 'remove'],
    [{ ctrlKey: false, metaKey: false, shiftKey: true }, true, 'add'],
    [{ ctrlKey: false, metaKey: false, shiftKey: false }, true, 'toggle'],
    [{ ctrlKey: false, metaKey: false, shiftKey: false }, false, 'replace'],
  ] as const)('%o in a command %s: %s', (keys, inCommand, mod) => {
    expect(clickModifier(keys, inCommand)).toBe(mod);
  });
});
