// What a request to the 3D view does to the scene: fit, look along a selected planar face, or
// turn to a named view. Kept apart from the component so the rules read in one place.
import type { BodyMesh } from '../model/report';
import type { Sel } from '../model/session';
import type { Feature, SketchFeature } from '../model/types';
import type { PlaneRect, Scene } from './Scene';
import type { Vec3 } from './scene/views';

/** The normal of the first selected planar face, or null when none is selected. */
export function lookAtNormal(selection: readonly Sel[], meshes: readonly BodyMesh[]): Vec3 | null {
  for (const sel of selection) {
    if (sel.kind !== 'face' || sel.body === undefined || sel.index === undefined) continue;
    const face = meshes[sel.body]?.faces[sel.index];
    if (face?.type !== 'plane') continue;
    const n = sel.normal ?? face.dir;
    if (Math.hypot(n[0], n[1], n[2]) > 0) return [n[0], n[1], n[2]];
  }
  return null;
}

/** The middle of a sketch's points (their box in its plane), in world coordinates; the plane's origin without points. */
export function sketchCentre(sketch: Pick<SketchFeature, 'plane' | 'sketch'>): Vec3 {
  const { origin, xDir, normal } = sketch.plane;
  const yDir: Vec3 = [
    normal[1] * xDir[2] - normal[2] * xDir[1],
    normal[2] * xDir[0] - normal[0] * xDir[2],
    normal[0] * xDir[1] - normal[1] * xDir[0],
  ];
  const pts = sketch.sketch.points;
  if (pts.length === 0) return [origin[0], origin[1], origin[2]];
  const xs = pts.map((p) => p.x);
  const ys = pts.map((p) => p.y);
  const u = (Math.min(...xs) + Math.max(...xs)) / 2;
  const v = (Math.min(...ys) + Math.max(...ys)) / 2;
  return [0, 1, 2].map((i) => origin[i] + u * xDir[i] + v * yDir[i]) as unknown as Vec3;
}

/** The box of a sketch's points in its plane's coordinates (circles with their radius), or undefined without points. */
export function sketchExtent(sketch: Pick<SketchFeature, 'sketch'>): PlaneRect | undefined {
  const { points } = sketch.sketch;
  if (points.length === 0) return undefined;
  const lo: [number, number] = [Infinity, Infinity];
  const hi: [number, number] = [-Infinity, -Infinity];
  const reach = new Map<string, number>();
  for (const e of sketch.sketch.entities) {
    if (e.kind === 'circle' || e.kind === 'ellipse') {
      const r = e.kind === 'circle' ? e.r : Math.max(e.r1, e.r2);
      reach.set(e.c, Math.max(reach.get(e.c) ?? 0, r));
    }
  }
  for (const p of points) {
    const r = reach.get(p.id) ?? 0;
    lo[0] = Math.min(lo[0], p.x - r);
    lo[1] = Math.min(lo[1], p.y - r);
    hi[0] = Math.max(hi[0], p.x + r);
    hi[1] = Math.max(hi[1], p.y + r);
  }
  return { lo, hi };
}

/** What a request may read of the document besides the selection and the meshes. */
export interface RequestContext {
  selection: readonly Sel[];
  meshes: readonly BodyMesh[];
  features: readonly Feature[];
  /** the sketch open in the sketcher, if any */
  editSketchId: string | null;
}

/** Carries out one view request; answers an error text for the status line, or null. */
export function applyViewRequest(scene: Scene, name: string, ctx: RequestContext): string | null {
  const { selection, meshes } = ctx;
  if (name === 'sketch') {
    const sketch = ctx.features.find((f): f is SketchFeature => f.id === ctx.editSketchId && f.type === 'sketch');
    // a part with bodies keeps its target; an empty one centres on the sketch
    if (sketch)
      scene.setPlaneView(sketch.plane, meshes.length ? null : sketchCentre(sketch), true, sketchExtent(sketch));
    return null;
  }
  if (name === 'fit') {
    scene.fitAll();
    return null;
  }
  if (name === 'lookAt') {
    const normal = lookAtNormal(selection, meshes);
    if (!normal) return 'Select a planar face first, then Look At';
    scene.setView('custom', true, normal);
    return null;
  }
  scene.setView(name, true);
  return null;
}
