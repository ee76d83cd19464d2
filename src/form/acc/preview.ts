// The form view's smooth preview of one cage, kept across edits: a drag step that moves a few
// vertices works out again only the patches whose poles changed, samples only those, and evens out
// only the seam groups they touch, so a large cage follows the pointer within a frame. The mesh is
// always the one tessellate would make of a fresh cagePatches, to the last bit.
import { CageSurface, type CageData, type Patches } from './patches';
import { SeamIndex } from './seams';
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
    if (change.topology || !this.mesh || !this.sampler || !this.seams || this.sampler.res !== res)
      return this.afresh(res);
    const mesh = this.mesh;
    const sampler = this.sampler;
    const seams = this.seams;
    const per = sampler.side * sampler.side;
    if (change.patches === 'all' || 2 * change.patches.length > s.count) {
      for (let p = 0; p < s.count; p++) sampler.sample(s.poles, p, mesh.positions, this.raw);
      seams.refile();
      seams.smoothAll(mesh.normals);
      const all: [number, number][] = s.count ? [[0, s.count * per]] : [];
      return { mesh, changed: all };
    }
    const patches = change.patches.slice().sort((a, b) => a - b);
    for (const p of patches) sampler.sample(s.poles, p, mesh.positions, this.raw);
    const written = seams.update(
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
    const raw = new Float32Array(mesh.normals.length);
    for (let p = 0; p < s.count; p++) sampler.sample(s.poles, p, mesh.positions, raw);
    const seams = new SeamIndex(mesh.positions, raw);
    seams.smoothAll(mesh.normals);
    this.raw = raw;
    this.seams = seams;
    this.mesh = mesh;
    this.sampler = sampler;
    return { mesh, changed: null };
  }
}
