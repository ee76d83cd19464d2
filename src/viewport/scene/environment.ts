// The view's image-based lighting: a softly lit room, prefiltered for every roughness. Making it
// is the heaviest graphics work the view does (tens of milliseconds on a graphics card, seconds in
// a software renderer, where the first frame's read-back waits for all of it), so the view starts
// without it and makes it once, before the first frame that shows anything it lights. A lit
// object is never drawn without it, so an object's look does not change once it is on screen.
import * as THREE from 'three';
import { RoomEnvironment } from 'three/examples/jsm/environments/RoomEnvironment.js';

/** Whether the renderer lights `material` with the scene's environment map. */
export function usesEnvironment(material: THREE.Material): boolean {
  const m = material as THREE.Material & {
    isMeshStandardMaterial?: boolean;
    isMeshLambertMaterial?: boolean;
    isMeshPhongMaterial?: boolean;
  };
  return !!(m.isMeshStandardMaterial || m.isMeshLambertMaterial || m.isMeshPhongMaterial);
}

/** Whether a frame of `root` would draw a mesh that the environment map lights. */
export function showsLitMesh(root: THREE.Object3D): boolean {
  if (!root.visible) return false;
  const mesh = root as THREE.Mesh;
  if (mesh.isMesh) {
    const materials = Array.isArray(mesh.material) ? mesh.material : [mesh.material];
    if (materials.some((m) => m.visible && usesEnvironment(m))) return true;
  }
  return root.children.some(showsLitMesh);
}

/** The room's prefiltered map for one renderer, made on first need. */
export class SceneEnvironment {
  private target: THREE.WebGLRenderTarget | null = null;
  private generator: THREE.PMREMGenerator | null = null;

  constructor(private readonly renderer: THREE.WebGLRenderer) {}

  /** True once the map has been made. */
  get made(): boolean {
    return this.target !== null;
  }

  /** The map, made now if it was not yet. */
  texture(): THREE.Texture {
    if (!this.target) {
      this.generator = new THREE.PMREMGenerator(this.renderer);
      const room = new RoomEnvironment();
      this.target = this.generator.fromScene(room, 0.04);
      room.dispose();
    }
    return this.target.texture;
  }

  /** Lights `scene` with the map, making it now if it was not yet. */
  apply(scene: THREE.Scene): void {
    scene.environment = this.texture();
  }

  /** Before a frame of `scene`: makes and applies the map if the frame shows something it lights. */
  prepare(scene: THREE.Scene): void {
    if (!this.made && showsLitMesh(scene)) this.apply(scene);
  }

  dispose(): void {
    this.target?.dispose();
    this.generator?.dispose();
    this.target = null;
    this.generator = null;
  }
}
