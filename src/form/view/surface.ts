// The body surface the form view draws and picks on: the preview patches tessellated at a
// resolution that keeps large cages responsive (kept across drags, so a step redoes only what the
// moved vertices change), or the cage's own flat polygons (box display, and the fallback when the
// tessellation fails). Every triangle names its cage face.
import type { V3 } from '../../model/types';
import type { SurfaceMesh, SurfacePreview } from '../acc';
import { faceNormal, type Cage } from '../cage';

/** Samples per patch side: fewer for refined and for large cages. */
export function previewResolution(levels: number, patches: number, faces: number): number {
  if (levels) return patches > 3000 ? 2 : 4;
  return faces > 400 ? 5 : 8;
}

/** The cage polygons split as fans, each flat with its face normal. */
export function boxSurface(cage: Cage): SurfaceMesh {
  const pos: number[] = [];
  const nor: number[] = [];
  const tri2face: number[] = [];
  cage.faces.forEach((f, fi) => {
    const n = faceNormal(cage, fi);
    for (let i = 1; i + 1 < f.length; i++) {
      for (const v of [f[0], f[i], f[i + 1]]) {
        pos.push(...(cage.verts[v] as V3));
        nor.push(...n);
      }
      tri2face.push(fi);
    }
  });
  return {
    positions: new Float32Array(pos),
    normals: new Float32Array(nor),
    indices: Uint32Array.from({ length: pos.length / 3 }, (_, i) => i),
    tri2face: new Uint32Array(tri2face),
  };
}

export interface BodySurface {
  mesh: SurfaceMesh;
  /** the cage's flat polygons rather than the smooth surface */
  box: boolean;
  /** the sample ranges that changed in the mesh drawn last, or null for a new mesh */
  changed: [number, number][] | null;
}

/** The smooth surface failed at the last preview, and that was said. */
let smoothFailing = false;

/** The body of a cage; the smooth one is brought up to date in preview, which keeps it. */
export function surfaceOf(cage: Cage, display: 'smooth' | 'box', preview: SurfacePreview): BodySurface {
  if (display === 'box') return { mesh: boxSurface(cage), box: true, changed: null };
  try {
    const { mesh, changed } = preview.update(cage);
    smoothFailing = false;
    return { mesh, box: false, changed };
  } catch (e) {
    // the cage is shown as its polygons; said once for each run of failures, not at every move
    if (!smoothFailing) console.warn('Form preview: the smooth surface failed, showing the cage instead', e);
    smoothFailing = true;
    return { mesh: boxSurface(cage), box: true, changed: null };
  }
}
