// Small fixtures the assembly drawing's tests share: the Front view (looking down Z, placed at
// (200, 150) on the sheet at full scale) and a body's display mesh made of edges alone, which is
// all the drawing projects.
import { emptyMesh } from '../../kernel/reply';
import type { BodyMesh } from '../../model/report';
import { frontView } from '../../drawing/fixtures';

export const FRONT = frontView({ id: 'v1', x: 200, y: 150, scale: 1, hidden: false });

/** A mesh without faces whose edges are the given polylines (x, y, z after one another). */
export function edgeMesh(edges: Float32Array[]): BodyMesh {
  return { ...emptyMesh(), edges };
}
