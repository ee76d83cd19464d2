import { describe, expect, it } from 'vitest';
import { cubeView } from './pointer';

describe('the view cube turns the view', () => {
  it.each([
    [[1, 0, 0], 'right'],
    [[-1, 0, 0], 'left'],
    [[0, 1, 0], 'top'],
    [[0, -1, 0], 'bottom'],
    [[0, 0, 1], 'front'],
    [[0, 0, -1], 'back'],
  ])('the face %o gives the named view %s', (dir, name) => {
    expect(cubeView(dir)).toEqual({ name });
  });

  it.each([[[1, 1, 1]], [[0, 1, -1]], [[-1, 0, 1]]])('an edge or corner %o looks along it', (dir) => {
    expect(cubeView(dir)).toEqual({ name: 'custom', dir });
  });
});
