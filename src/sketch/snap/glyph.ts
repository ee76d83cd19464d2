// The marks drawn at a snap: a shape per snap kind, given as line segments in screen pixels
// around the snapped position (x right, y up), so the view draws them at a fixed size.
import type { V2 } from '../../model/types';
import type { SnapKind } from './types';

export const SNAP_COLOR = 0xf5c542;
export const GUIDE_COLOR = 0x3ccf5a;
export const EDGE_HIGHLIGHT = { color: 0xb48cff, widthPx: 2.4 } as const;

const S = 6;

function loop(pts: V2[]): [V2, V2][] {
  return pts.map((p, i) => [p, pts[(i + 1) % pts.length]] as [V2, V2]);
}

function ring(r: number, n: number, c: V2 = [0, 0]): [V2, V2][] {
  const pts: V2[] = [];
  for (let i = 0; i < n; i++)
    pts.push([c[0] + r * Math.cos((2 * Math.PI * i) / n), c[1] + r * Math.sin((2 * Math.PI * i) / n)]);
  return loop(pts);
}

/** The segments (pixel offsets) of the glyph of a snap kind; none for alignment and ortho. */
export function snapGlyph(kind: SnapKind): [V2, V2][] {
  switch (kind) {
    case 'point':
      return loop([
        [-S, -S],
        [S, -S],
        [S, S],
        [-S, S],
      ]);
    case 'mid':
      return loop([
        [-S, -S],
        [S, -S],
        [0, S],
      ]);
    case 'int':
      return [
        [
          [-S, -S],
          [S, S],
        ],
        [
          [-S, S],
          [S, -S],
        ],
      ];
    case 'quad':
      return loop([
        [0, -S],
        [S, 0],
        [0, S],
        [-S, 0],
      ]);
    case 'center':
      return ring(S, 12);
    case 'on':
      return [
        [
          [-S, -S],
          [S, S],
        ],
        [
          [-S, S],
          [S, -S],
        ],
        [
          [-S, -S],
          [-S, S],
        ],
        [
          [S, -S],
          [S, S],
        ],
      ];
    case 'tan':
      return [
        ...ring(S / 2, 12, [0, S / 2]),
        [
          [-S, 0],
          [S, 0],
        ],
      ];
    case 'grid':
      return [
        [
          [-S / 2, 0],
          [S / 2, 0],
        ],
        [
          [0, -S / 2],
          [0, S / 2],
        ],
      ];
    default:
      return [];
  }
}
