// The editors' overlays: the group the sketch and form editors add their drawing to, and the
// sketch grid on the open sketch's plane (or on the plane previewed while one is chosen) with its
// labels, laid out afresh when the view moves it onto another step or centre.
import * as THREE from 'three';
import type { PlaneDef } from '../../model/types';
import { disposeTree } from '../scene/grid';
import { axisLabelSpots, buildLabels, sizeLabels, sketchLabelLimit, type LabelCache } from '../scene/gridLabels';
import { paletteRevision, userGridColors } from '../scene/palette';
import { buildSketchGrid, samePlane, sketchGridColors, sketchGridLayout } from '../scene/sketchGrid';
import { planeMatrix } from '../scene/sketches';
import type { GridView } from './gridView';

export class EditorLayer {
  readonly group = new THREE.Group();
  private sketchPlane: PlaneDef | null = null;
  private previewPlane: PlaneDef | null = null;
  private grid: THREE.Group | null = null;
  private labels: THREE.Group | null = null;
  private key = '';

  constructor(private readonly labelCache: LabelCache) {}

  /** The plane of the sketch grid: the open sketch's, else the one previewed. */
  get gridPlane(): PlaneDef | null {
    return this.sketchPlane ?? this.previewPlane;
  }

  /** The grid on the open sketch's plane, or none. */
  setSketchPlane(plane: PlaneDef | null): void {
    this.sketchPlane = plane;
    this.key = '';
  }

  /** The grid on a plane under the cursor while a sketch plane is chosen; answers whether it changed. */
  setPreviewPlane(plane: PlaneDef | null): boolean {
    if (samePlane(plane, this.previewPlane)) return false;
    this.previewPlane = plane;
    this.key = '';
    return true;
  }

  /** Before a frame: lays the sketch grid out for the view, or drops it when there is no plane. */
  update(v: GridView): void {
    const plane = this.gridPlane;
    if (!plane) {
      if (this.grid) this.dropGrid();
      return;
    }
    const layout = sketchGridLayout(plane, v.target, v.step, v.size);
    const where = [...plane.origin, ...plane.xDir, ...plane.normal, v.step, layout.cx, layout.cy, layout.extent];
    const key = `${where.join('|')}|${v.theme}|${paletteRevision()}`;
    if (key === this.key && this.grid) return;
    this.dropGrid();
    this.key = key;
    this.grid = buildSketchGrid(plane, layout, sketchGridColors(v.theme, userGridColors()));
    const spots = axisLabelSpots(
      new THREE.Vector3(),
      new THREE.Vector3(1, 0, 0),
      new THREE.Vector3(0, 1, 0),
      [layout.cx, layout.cy],
      v.step,
      sketchLabelLimit(v.size, v.step),
      v.unitMm,
    );
    this.labels = buildLabels(spots, v.theme, this.labelCache);
    this.labels.matrixAutoUpdate = false;
    this.labels.matrix.copy(planeMatrix(plane));
    this.group.add(this.grid, this.labels);
  }

  /** Keeps the labels' size on the screen. */
  sizeLabels(wpp: number): void {
    sizeLabels(this.labels, wpp);
  }

  dispose(): void {
    disposeTree(this.group);
  }

  private dropGrid(): void {
    if (this.grid) {
      this.group.remove(this.grid);
      disposeTree(this.grid);
    }
    if (this.labels) this.group.remove(this.labels);
    this.grid = null;
    this.labels = null;
  }
}
