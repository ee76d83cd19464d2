// The view's graphics label from what a WebGL context answers: the GPU only where the browser names
// it (the debug extension's unmasked renderer), nothing where it gives a masked placeholder.
import { describe, expect, it } from 'vitest';
import { contextLabel } from './info';

const RENDERER = 0x1f01;
const UNMASKED_RENDERER_WEBGL = 0x9246;

/** A context answering `masked` for its renderer, and `unmasked` through the debug extension when given. */
function context(masked: string, unmasked?: string | null): WebGL2RenderingContext {
  return {
    RENDERER,
    getExtension: (name: string) =>
      name === 'WEBGL_debug_renderer_info' && unmasked !== undefined ? { UNMASKED_RENDERER_WEBGL } : null,
    getParameter: (p: number) => (p === RENDERER ? masked : p === UNMASKED_RENDERER_WEBGL ? unmasked : null),
  } as unknown as WebGL2RenderingContext;
}

describe('graphics label of a context', () => {
  it.each([
    ['no debug extension', context('WebKit WebGL'), ''],
    ['the extension answers the masked text', context('WebKit WebGL', 'WebKit WebGL'), ''],
    ['the extension answers a placeholder of its own', context('Masked', 'WebKit WebGL'), ''],
    ['the extension answers nothing', context('WebKit WebGL', null), ''],
    ['the extension answers blank', context('WebKit WebGL', '  '), ''],
    [
      'the extension names the GPU',
      context('WebKit WebGL', 'Mesa Intel(R) UHD Graphics 620'),
      'WebGL2 · Mesa Intel(R) UHD Graphics 620',
    ],
    [
      'the extension names it through ANGLE',
      context('WebKit WebGL', 'ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 OpenGL 4.5)'),
      'OpenGL · NVIDIA · NVIDIA GeForce RTX 3060 OpenGL 4.5',
    ],
  ])('%s', (_, gl, label) => {
    expect(contextLabel(gl)).toBe(label);
  });

  it('is empty when the context throws', () => {
    const gl = {
      getExtension: () => {
        throw new Error('context lost');
      },
    } as unknown as WebGL2RenderingContext;
    expect(contextLabel(gl)).toBe('');
  });
});
