// The corner overlays drawn over the scene: the view cube at the top right, which turns the view
// to the face, edge or corner clicked, and the axis triad at the bottom left.
import type * as THREE from 'three';
import type { SceneTheme } from '../scene/palette';
import { Triad, ViewCube } from '../scene/viewCube';
import type { Vec3 } from '../scene/views';

export class CornerLayer {
  private readonly viewCube = new ViewCube();
  private readonly triad = new Triad();

  /** Builds the cube's faces for a theme (again on every palette change). */
  build(theme: SceneTheme): void {
    this.viewCube.build(theme);
  }

  /** Whether the axis triad shows. */
  showTriad(on: boolean): void {
    this.triad.visible = on;
  }

  /** Draws both over the frame just drawn (its depth is cleared first). */
  render(renderer: THREE.WebGLRenderer, cam: THREE.Camera, target: THREE.Vector3, w: number, h: number): void {
    renderer.clearDepth();
    this.triad.render(renderer, cam, target);
    this.viewCube.render(renderer, cam, target, w, h);
  }

  /** The view direction of the cube's face, edge or corner under a point of the host (CSS pixels), or null. */
  pick(x: number, y: number, cam: THREE.Camera, target: THREE.Vector3, width: number): Vec3 | null {
    return this.viewCube.pick(x, y, cam, target, width);
  }

  dispose(): void {
    this.viewCube.dispose();
    this.triad.dispose();
  }
}
