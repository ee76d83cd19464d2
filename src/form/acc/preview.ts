// The form view's smooth preview of one cage, kept across edits: a drag step that moves a few
// vertices works out again only the patches whose poles changed, samples only those, and evens out
// only the seam groups they touch, so a large cage follows the pointer within a frame. The mesh is
// always the one tessellate would make of a fresh cagePatches, to the last bit.
import { CageSurface, type CageData, type Patches } from './patches';
import { SeamIndex, smoothSeams } from './seams';
import { emptyMesh, PatchSampler, type SurfaceMesh } from './tessellate';

export interface PreviewUpdate {
  mesh: SurfaceMesh;
  /**
   * The samples whose positions or normals changed, as [from, to) ranges in ascending order; null
   * when the mesh was made afresh (new arrays, new triangles).
   */
  changed: [number, number][] | null;
}

/** Samples per patch side for a cage's patches: levels refinement steps, faces cage faces. */
export type Resolution = (levels: number, patches: number, faces: number) => number;

export class SurfacePreview {
  private surface = new CageSurface();
  private mesh: SurfaceMesh | undefined;
  private sampler: PatchSampler | undefined;
  /** the normals before seam smoothing */
  private raw = new Float32Array(0);
  /** made at the first edit of a mesh: most meshes are drawn once and never dragged */
  private seams: SeamIndex | undefined;

  constructor(private readonly resolution: Resolution) {}

  /** The patches of the cage last given. */
  patches(): Patches {
    return this.surface.patches();
  }

  update(cage: CageData): PreviewUpdate {
    try {
      return this.follow(cage);
    } catch (e) {
      // whatever was half done is dropped: the next cage starts afresh
      this.surface = new CageSurface();
      this.mesh = undefined;
      throw e;
    }
  }

  private follow(cage: CageData): PreviewUpdate {
    const change = this.surface.update(cage);
    const s = this.surface;
    const res = this.resolution(s.levels, s.count, cage.faces.length);
    if (change.topology || !this.mesh || !this.sampler || this.sampler.res !== res) return this.afresh(res);
    const mesh = this.mesh;
    const sampler = this.sampler;
    const per = sampler.side * sampler.side;
    if (change.patches === 'all' || 2 * change.patches.length > s.count) {
      for (let p = 0; p < s.count; p++) sampler.sample(s.poles, p, mesh.positions, this.raw);
      mesh.normals.set(this.raw);
      smoothSeams(mesh.positions, mesh.normals);
      this.seams = undefined;
      const all: [number, number][] = s.count ? [[0, s.count * per]] : [];
      return { mesh, changed: all };
    }
    this.seams ??= new SeamIndex(mesh.positions, this.raw);
    const patches = change.patches.slice().sort((a, b) => a - b);
    for (const p of patches) sampler.sample(s.poles, p, mesh.positions, this.raw);
    const written = this.seams.update(
      mesh.positions,
      mesh.normals,
      patches.map((p) => [p * per, (p + 1) * per]),
    );
    // the ranges to upload: whole patches, those sampled and those whose seam normals were written
    const dirty = new Set(patches);
    for (const i of written) dirty.add(Math.floor(i / per));
    const changed: [number, number][] = [];
    for (const p of [...dirty].sort((a, b) => a - b)) {
      const last = changed[changed.length - 1];
      if (last && last[1] === p * per) last[1] += per;
      else changed.push([p * per, (p + 1) * per]);
    }
    return { mesh, changed };
  }

  private afresh(res: number): PreviewUpdate {
    const s = this.surface;
    const mesh = emptyMesh(s.count, res, s.face);
    const sampler = new PatchSampler(res);
    for (let p = 0; p < s.count; p++) sampler.sample(s.poles, p, mesh.positions, mesh.normals);
    this.raw = mesh.normals.slice();
    smoothSeams(mesh.positions, mesh.normals);
    this.mesh = mesh;
    this.sampler = sampler;
    this.seams = undefined;
    return { mesh, changed: null };
  }
}
