// Materials kept by a key for as long as their owner lives. A drawing that is rebuilt on every
// frame (the sketch editor while dragging) takes its fill and dot materials from here: disposing a
// material frees its shader program once nothing else uses it, and making the same one again the
// next frame would compile and link that program anew, which costs more than the whole frame.
import type * as THREE from 'three';

export class MaterialCache {
  private readonly byKey = new Map<string, THREE.Material>();
  private readonly kept = new Set<THREE.Material>();

  /** The material of `key`, made by `make` the first time it is asked for. */
  get<M extends THREE.Material>(key: string, make: () => M): M {
    let m = this.byKey.get(key);
    if (!m) {
      m = make();
      this.byKey.set(key, m);
      this.kept.add(m);
    }
    return m as M;
  }

  /** Whether `m` belongs to this cache (and so must not be disposed with a drawn object). */
  has(m: THREE.Material): boolean {
    return this.kept.has(m);
  }

  /** Frees every material of the cache. */
  dispose(): void {
    for (const m of this.kept) m.dispose();
    this.kept.clear();
    this.byKey.clear();
  }
}
