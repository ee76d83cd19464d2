// Reference geometry: work axes, work points, coordinate systems, 3D sketches and cosmetic
// threads, sized on the bodies, in a group added to the scene on first use.
import * as THREE from 'three';
import type { LineMaterials } from '../scene/fatLines';
import { disposeTree } from '../scene/grid';
import type { RefItem, RefPickObject } from '../scene/inputs';
import { buildRefGeometry } from '../scene/refGeometry';

export class RefLayer {
  private group: THREE.Group | null = null;
  private inputs: readonly RefItem[] = [];
  private pickObjs: RefPickObject[] = [];

  constructor(
    private readonly root: THREE.Object3D,
    private readonly lineMats: LineMaterials,
    private readonly request: () => void,
  ) {}

  /** The drawn axes and 3D sketches, for picking. */
  get picks(): RefPickObject[] {
    return this.pickObjs;
  }

  set(items: readonly RefItem[], box: THREE.Box3): void {
    this.inputs = items;
    if (!this.group) {
      if (items.length === 0) return;
      this.group = new THREE.Group();
      this.root.add(this.group);
    }
    disposeTree(this.group);
    this.group.clear();
    const drawn = buildRefGeometry(items, box, this.lineMats);
    this.group.add(drawn.group);
    this.pickObjs = drawn.picks;
    this.request();
  }

  /** Draws the same items afresh (in the palette's colours), once any were drawn. */
  redraw(box: THREE.Box3): void {
    if (this.group) this.set(this.inputs, box);
  }

  dispose(): void {
    if (this.group) disposeTree(this.group);
  }
}
