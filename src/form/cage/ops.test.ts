import { describe, expect, it } from 'vitest';
import { compact, deleteSel, emptySelection, isClosed, primitive, PRIM_DEFAULTS } from './index';

const cube = () => primitive({ ...PRIM_DEFAULTS.box, faces: [1, 1, 1] });

describe('deleteSel', () => {
  it('removes picked faces and leaves an open cage', () => {
    const out = deleteSel(cube(), { ...emptySelection(), faces: [5] });
    expect(out.faces.length).toBe(5);
    expect(out.verts.length).toBe(8);
    expect(isClosed(out)).toBe(false);
  });

  it('takes every face of a picked vertex and drops the unused vertex', () => {
    const out = deleteSel(cube(), { ...emptySelection(), verts: [0] });
    expect(out.faces.length).toBe(3);
    expect(out.verts.length).toBe(7);
  });

  it('dissolves an inner edge into one face and removes its ends left between two edges', () => {
    const c = cube();
    const [a, b] = [c.faces[0][0], c.faces[0][1]];
    const out = deleteSel(c, { ...emptySelection(), edges: [`${Math.min(a, b)},${Math.max(a, b)}`] });
    expect(out.faces.length).toBe(5);
    expect(out.verts.length).toBe(6);
  });
});

describe('compact', () => {
  it('drops degenerate and repeated faces and renumbers creases', () => {
    const { cage, map } = compact({
      verts: [
        [0, 0, 0],
        [1, 0, 0],
        [1, 1, 0],
        [0, 1, 0],
        [5, 5, 5],
      ],
      faces: [
        [4, 4, 4],
        [0, 1, 1, 2, 3, 0],
        [3, 2, 1, 0],
      ],
      creases: [
        [0, 1],
        [1, 4],
      ],
    });
    expect(cage.faces).toEqual([[0, 1, 2, 3]]);
    expect(map).toEqual([0, 1, 2, 3, -1]);
    expect(cage.creases).toEqual([[0, 1]]);
  });
});
