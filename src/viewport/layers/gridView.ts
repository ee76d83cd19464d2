// What the grids are laid out on before a frame: the view's scale and target, the step and the
// document's unit, and the theme that colours them.
import type * as THREE from 'three';
import type { SceneTheme } from '../scene/palette';

export interface GridView {
  /** world millimetres per CSS pixel at the target */
  wpp: number;
  /** the larger side of the view in world millimetres at the target */
  size: number;
  perspective: boolean;
  target: THREE.Vector3;
  /** the grid and snap step, in mm */
  step: number;
  /** the document's unit in mm */
  unitMm: number;
  theme: SceneTheme;
}
