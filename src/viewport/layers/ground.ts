// The ground: the origin axes and the grid on the XZ plane with its labels, laid out afresh when
// the view's scale or target moves it onto another step or centre.
import * as THREE from 'three';
import { buildGrid, disposeTree, gridLayout, originAxes } from '../scene/grid';
import { axisLabelSpots, buildLabels, groundLabelLimit, sizeLabels, type LabelCache } from '../scene/gridLabels';
import { C, paletteRevision } from '../scene/palette';
import type { GridView } from './gridView';

export class GroundLayer {
  readonly group = new THREE.Group();
  /** the view settings' grid flag */
  showGrid = true;
  /** shown unless a layer above asks it away */
  visible = true;
  private grid: THREE.Group | null = null;
  private labels: THREE.Group | null = null;
  private key = '';

  constructor(private readonly labelCache: LabelCache) {
    this.group.add(originAxes());
  }

  /** Before a frame: shows the grid (unless a sketch grid takes its place) laid out for the view. */
  update(v: GridView, sketchGrid: boolean): void {
    const shown = this.showGrid && this.visible && !sketchGrid;
    this.group.visible = shown;
    if (!shown) return;
    const half = v.size * (v.perspective ? 3 : 1.6);
    const layout = gridLayout({ step: v.step, unitMm: v.unitMm, half, x: v.target.x, z: v.target.z });
    const key = `${layout.step}|${layout.cx}|${layout.cz}|${layout.extent}|${v.theme}|${paletteRevision()}`;
    if (key === this.key) return;
    this.key = key;
    if (this.grid) {
      this.group.remove(this.grid);
      disposeTree(this.grid);
    }
    if (this.labels) this.group.remove(this.labels);
    this.grid = buildGrid(layout, C.grid, C.gridMajor);
    const spots = axisLabelSpots(
      new THREE.Vector3(),
      new THREE.Vector3(1, 0, 0),
      new THREE.Vector3(0, 0, 1),
      [layout.cx, layout.cz],
      layout.step,
      groundLabelLimit(half, layout.step),
      v.unitMm,
    );
    this.labels = buildLabels(spots, v.theme, this.labelCache);
    this.group.add(this.grid, this.labels);
  }

  /** Keeps the labels' size on the screen. */
  sizeLabels(wpp: number): void {
    sizeLabels(this.labels, wpp);
  }

  dispose(): void {
    if (this.grid) disposeTree(this.grid);
    disposeTree(this.group);
  }
}
