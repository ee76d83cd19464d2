// The origin planes (hidden until asked for) and the work planes, sized on the bodies; the one
// under the cursor is raised.
import * as THREE from 'three';
import { disposeTree } from '../scene/grid';
import type { PlaneObject, WorkPlaneInput } from '../scene/inputs';
import { buildOriginPlanes, buildWorkPlanes, hoverPlanes } from '../scene/planes';

export class PlaneLayer {
  /** the origin planes */
  readonly originG = new THREE.Group();
  /** the work planes */
  readonly workG = new THREE.Group();
  private originPlanes: PlaneObject[] = [];
  private workPlanes: PlaneObject[] = [];
  private inputs: readonly WorkPlaneInput[] = [];
  private hovered: string | null = null;

  constructor(private readonly request: () => void) {
    this.originG.visible = false;
  }

  /** The work planes last set. */
  get workInputs(): readonly WorkPlaneInput[] {
    return this.inputs;
  }

  /** Draws the origin planes afresh (in the palette's colours). */
  buildOrigin(): void {
    disposeTree(this.originG);
    this.originG.clear();
    const drawn = buildOriginPlanes();
    this.originG.add(drawn.group);
    this.originPlanes = drawn.planes;
    hoverPlanes(this.originPlanes, this.hovered);
  }

  /** The work planes, sized on `box`; the selected one in the selection colour. */
  setWork(list: readonly WorkPlaneInput[], box: THREE.Box3): void {
    this.inputs = list;
    disposeTree(this.workG);
    this.workG.clear();
    const drawn = buildWorkPlanes(list, box);
    this.workG.add(drawn.group);
    this.workPlanes = drawn.planes;
    hoverPlanes(this.workPlanes, this.hovered);
    this.request();
  }

  /** Raises the opacity of the origin or work plane of that name; null lowers them all. */
  hover(name: string | null): void {
    this.hovered = name;
    hoverPlanes([...this.originPlanes, ...this.workPlanes], name);
    this.request();
  }

  /** The drawn origin planes (while shown) and work planes (while shown), for picking. */
  objects(): PlaneObject[] {
    return [...(this.originG.visible ? this.originPlanes : []), ...(this.workG.visible ? this.workPlanes : [])];
  }

  dispose(): void {
    for (const g of [this.originG, this.workG]) disposeTree(g);
  }
}
