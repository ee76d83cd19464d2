// The model behind the open sketch as the 3D view shows it: what lies under a point of the sketch
// plane (a 3D sketch's point or segment first, then a part edge, then a face with its bounding
// edges) and the hover highlight of a picked edge or face.
import type { BodyMesh } from '../../model/report';
import { useStore } from '../../model/store';
import type { PlaneDef, V2, V3 } from '../../model/types';
import type { Scene } from '../../viewport/Scene';
import { faceTriangles } from '../../viewport/pick/highlight';
import { bodiesDiagonal, edgePoints, faceEdges } from './tools/projectPick';
import type { ModelPick, ModelView } from './tools';

/** The bounding edges of faces found so far, by display mesh and face (a pick runs on every move). */
const boundaries = new WeakMap<BodyMesh, Map<number, V3[][]>>();

export function sceneModel(scene: Scene, host: HTMLElement, plane: PlaneDef): ModelView {
  const n = plane.normal;
  const x = plane.xDir;
  const y: V3 = [n[1] * x[2] - n[2] * x[1], n[2] * x[0] - n[0] * x[2], n[0] * x[1] - n[1] * x[0]];
  const o = plane.origin;
  const client = ([u, v]: V2): { x: number; y: number } => {
    const at = scene.toScreen([0, 1, 2].map((k) => o[k] + u * x[k] + v * y[k]) as V3);
    const r = host.getBoundingClientRect();
    return { x: at.x + r.left, y: at.y + r.top };
  };
  const sketch3d = (id: string): V3[] | null => {
    const f = useStore.getState().features.find((g) => g.id === id);
    return f?.type === 'sketch3d' ? f.points : null;
  };
  let shown = false;
  return {
    plane,
    pick(p: V2): ModelPick | null {
      const c = client(p);
      const s3 = scene.pickSketch3d(c.x, c.y);
      if (s3?.sketch !== undefined && s3.index !== undefined) {
        const pts = sketch3d(s3.sketch);
        const vertex = s3.label?.startsWith('vertex:') ? Number(s3.label.slice(7)) : null;
        if (pts && vertex !== null && pts[vertex])
          return { kind: 'point3d', sketch: s3.sketch, vertex, p: pts[vertex] };
        if (pts && pts[s3.index] && pts[s3.index + 1])
          return { kind: 'segment3d', sketch: s3.sketch, seg: s3.index, a: pts[s3.index], b: pts[s3.index + 1] };
      }
      const hit = scene.pick(c.x, c.y, { edges: true, faces: true });
      if (!hit || hit.body === undefined || hit.index === undefined) return null;
      const bodies = scene.pickBodies();
      const mesh = bodies[hit.body]?.data;
      if (!mesh) return null;
      if (hit.kind === 'edge') {
        const flat = mesh.edges[hit.index];
        return flat ? { kind: 'edge', body: hit.body, index: hit.index, edges: [edgePoints(flat)] } : null;
      }
      if (hit.kind !== 'face') return null;
      let byFace = boundaries.get(mesh);
      if (!byFace) boundaries.set(mesh, (byFace = new Map()));
      let edges = byFace.get(hit.index);
      if (!edges) {
        const diagonal = bodiesDiagonal(bodies.map((b) => b.data));
        edges = faceEdges(mesh, faceTriangles(mesh, hit.index), diagonal).map((i) => edgePoints(mesh.edges[i]));
        byFace.set(hit.index, edges);
      }
      return { kind: 'face', body: hit.body, index: hit.index, edges };
    },
    hover(pick: ModelPick | null): void {
      const item = pick && (pick.kind === 'edge' || pick.kind === 'face') ? pick : null;
      if (!item && !shown) return;
      shown = !!item;
      scene.highlight([], item ? { kind: item.kind, body: item.body, index: item.index } : null);
    },
  };
}
