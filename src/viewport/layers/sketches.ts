// The model's sketches: their curves and profile regions, with how each is being picked and the
// region under the cursor coloured for a click on it.
import * as THREE from 'three';
import type { LineMaterials } from '../scene/fatLines';
import { disposeTree } from '../scene/grid';
import type { CurveObject, RegionObject, SketchInput } from '../scene/inputs';
import { buildSketches, hoverRegions } from '../scene/sketches';

export class SketchLayer {
  readonly group = new THREE.Group();
  private inputs: readonly SketchInput[] = [];
  private regionObjs: RegionObject[] = [];
  private curveObjs: CurveObject[] = [];

  constructor(
    private readonly lineMats: LineMaterials,
    private readonly request: () => void,
  ) {}

  /** The drawn profile regions, for picking. */
  get regions(): RegionObject[] {
    return this.regionObjs;
  }

  /** The drawn pickable curves, for picking. */
  get curves(): CurveObject[] {
    return this.curveObjs;
  }

  /** The model's sketches, with how each is being picked. */
  set(list: readonly SketchInput[]): void {
    this.inputs = list;
    disposeTree(this.group);
    this.group.clear();
    const drawn = buildSketches(list, this.lineMats);
    this.group.add(drawn.group);
    this.regionObjs = drawn.regions;
    this.curveObjs = drawn.curves;
    this.request();
  }

  /** Draws the same sketches afresh (in the palette's colours). */
  redraw(): void {
    this.set(this.inputs);
  }

  /** Colours the region under the cursor for a click on it; null restores every region. */
  hoverRegion(sketch: string | null, index: number | null, removeOnly: boolean): void {
    hoverRegions(this.regionObjs, sketch, index, removeOnly);
    this.request();
  }

  dispose(): void {
    disposeTree(this.group);
  }
}
