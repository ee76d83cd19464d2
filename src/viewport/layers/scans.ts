// The scan meshes of the mesh environment, in a group added to the scene on first use.
import * as THREE from 'three';
import { disposeTree } from '../scene/grid';
import { makeScanObject, type ScanMesh } from '../scene/scanMeshes';

export class ScanLayer {
  private group: THREE.Group | null = null;

  constructor(
    private readonly root: THREE.Object3D,
    private readonly request: () => void,
  ) {}

  /** The drawn scan meshes, for picking. */
  get objects(): readonly THREE.Object3D[] {
    return this.group?.children ?? [];
  }

  /** Draws the visible scan meshes; `selectedId` glows. */
  set(meshes: readonly ScanMesh[], selectedId: string | null): void {
    if (!this.group) {
      this.group = new THREE.Group();
      this.root.add(this.group);
    }
    disposeTree(this.group);
    this.group.clear();
    for (const m of meshes) if (m.visible !== false) this.group.add(makeScanObject(m, m.id === selectedId));
    this.request();
  }

  /** Adds the meshes' boxes to `box`: fitting the view after an import frames them. */
  addBounds(box: THREE.Box3): void {
    for (const m of this.objects) {
      const g = (m as THREE.Mesh).geometry;
      if (g?.boundingBox) box.union(g.boundingBox);
    }
  }

  dispose(): void {
    if (this.group) disposeTree(this.group);
  }
}
