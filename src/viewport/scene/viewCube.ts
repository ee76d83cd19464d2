// The two corner overlays of the 3D view: the view cube (top right), whose labelled faces, edges and
// corners turn the view, and the axis triad (bottom left). Each is its own small scene with an
// orthographic camera that follows the main view's direction.
import * as THREE from 'three';
import type { SceneTheme } from './palette';
import type { Vec3 } from './views';

export const CUBE_PX = 104;
export const CUBE_MARGIN = 10;
export const TRIAD_PX = 90;
export const TRIAD_MARGIN = 8;

/** Face labels in the box's material order: +X, −X, +Y, −Y, +Z, −Z. */
export const CUBE_FACES = ['RIGHT', 'LEFT', 'TOP', 'BOTTOM', 'FRONT', 'BACK'] as const;

const FACE_LOOK: Record<SceneTheme, { fill: string; border: string; text: string }> = {
  dark: { fill: '#2c2c33', border: '#55555f', text: '#e4e4ea' },
  light: { fill: '#f4f5f8', border: '#c3c6ce', text: '#2a2a31' },
};

/**
 * The view direction of a point on the cube (half-size 1): each coordinate beyond 0.6 gives its
 * sign, the others 0, so faces, edges and corners give their own directions.
 */
export function cubeDirection(p: Vec3): Vec3 | null {
  const d = p.map((c) => (Math.abs(c) > 0.6 ? Math.sign(c) : 0)) as unknown as Vec3;
  return d.some((c) => c !== 0) ? d : null;
}

/** The square of the cube in the host's CSS pixels (left, top, size). */
export function cubeSquare(width: number): { left: number; top: number; size: number } {
  return { left: width - CUBE_MARGIN - CUBE_PX, top: CUBE_MARGIN, size: CUBE_PX };
}

function faceTexture(text: string, theme: SceneTheme): THREE.CanvasTexture {
  const look = FACE_LOOK[theme];
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = 128;
  const ctx = canvas.getContext('2d')!;
  ctx.fillStyle = look.border;
  ctx.fillRect(0, 0, 128, 128);
  ctx.fillStyle = look.fill;
  ctx.fillRect(6, 6, 116, 116);
  ctx.fillStyle = look.text;
  ctx.font = '600 22px system-ui, sans-serif';
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.fillText(text, 64, 64);
  const t = new THREE.CanvasTexture(canvas);
  t.colorSpace = THREE.SRGBColorSpace;
  return t;
}

/** Places an overlay camera on the main view's direction. */
function follow(cam: THREE.OrthographicCamera, main: THREE.Camera, target: THREE.Vector3): void {
  const dir = main.position.clone().sub(target);
  if (dir.lengthSq() < 1e-18) dir.set(0, 0, 1);
  cam.position.copy(dir.normalize().multiplyScalar(10));
  cam.up.copy(main.up);
  cam.lookAt(0, 0, 0);
  cam.updateMatrixWorld();
}

function disposeAll(root: THREE.Object3D): void {
  root.traverse((o) => {
    const m = o as THREE.Mesh;
    m.geometry?.dispose();
    const mats = Array.isArray(m.material) ? m.material : m.material ? [m.material] : [];
    for (const mat of mats) {
      (mat as THREE.MeshBasicMaterial).map?.dispose();
      mat.dispose();
    }
  });
}

export class ViewCube {
  readonly scene = new THREE.Scene();
  readonly camera = new THREE.OrthographicCamera(-1.75, 1.75, 1.75, -1.75, 0.1, 100);
  private cube: THREE.Mesh | null = null;
  private readonly ray = new THREE.Raycaster();

  /** Builds the cube's faces for a theme (again on every palette change). */
  build(theme: SceneTheme): void {
    if (this.cube) {
      this.scene.remove(this.cube);
      disposeAll(this.cube);
    }
    const box = new THREE.BoxGeometry(2, 2, 2);
    const mats = CUBE_FACES.map((f) => new THREE.MeshBasicMaterial({ map: faceTexture(f, theme), toneMapped: false }));
    this.cube = new THREE.Mesh(box, mats);
    const edges = new THREE.LineSegments(
      new THREE.EdgesGeometry(box),
      new THREE.LineBasicMaterial({ color: 0x77777f, toneMapped: false }),
    );
    this.cube.add(edges);
    this.scene.add(this.cube);
  }

  /** Draws the cube in its square at the host's top right. */
  render(
    renderer: THREE.WebGLRenderer,
    main: THREE.Camera,
    target: THREE.Vector3,
    width: number,
    height: number,
  ): void {
    if (!this.cube) return;
    follow(this.camera, main, target);
    const sq = cubeSquare(width);
    renderer.setViewport(sq.left, height - sq.top - sq.size, sq.size, sq.size);
    renderer.render(this.scene, this.camera);
  }

  /** The direction under a point of the host (CSS pixels from its top left), or null. */
  pick(x: number, y: number, main: THREE.Camera, target: THREE.Vector3, width: number): Vec3 | null {
    if (!this.cube) return null;
    const sq = cubeSquare(width);
    if (x < sq.left || x > sq.left + sq.size || y < sq.top || y > sq.top + sq.size) return null;
    follow(this.camera, main, target);
    const ndc = new THREE.Vector2(((x - sq.left) / sq.size) * 2 - 1, -(((y - sq.top) / sq.size) * 2 - 1));
    this.ray.setFromCamera(ndc, this.camera);
    const hit = this.ray.intersectObject(this.cube, false)[0];
    return hit ? cubeDirection(hit.point.toArray()) : null;
  }

  dispose(): void {
    if (this.cube) disposeAll(this.cube);
  }
}

export class Triad {
  readonly scene = new THREE.Scene();
  readonly camera = new THREE.OrthographicCamera(-1.6, 1.6, 1.6, -1.6, 0.1, 100);
  visible = true;

  constructor() {
    const axes: [THREE.Vector3, number][] = [
      [new THREE.Vector3(1, 0, 0), 0xff453a],
      [new THREE.Vector3(0, 1, 0), 0x34c759],
      [new THREE.Vector3(0, 0, 1), 0x4fb3ff],
    ];
    for (const [dir, color] of axes) {
      const a = new THREE.ArrowHelper(dir, new THREE.Vector3(), 1.1, color, 0.3, 0.14);
      a.traverse((o) => {
        const m = (o as THREE.Mesh).material as THREE.Material | undefined;
        if (m) m.toneMapped = false;
      });
      this.scene.add(a);
    }
  }

  /** Draws the triad in its square at the host's bottom left; nothing while it is off. */
  render(renderer: THREE.WebGLRenderer, main: THREE.Camera, target: THREE.Vector3): void {
    if (!this.visible) return;
    follow(this.camera, main, target);
    renderer.setViewport(TRIAD_MARGIN, TRIAD_MARGIN, TRIAD_PX, TRIAD_PX);
    renderer.render(this.scene, this.camera);
  }

  dispose(): void {
    disposeAll(this.scene);
  }
}
