// The lighting: a sky light, a key light that rides with the camera (above and to its right), and
// the lit objects' environment map, made for the first frame that shows a lit body, not ahead of
// it: in a software renderer making it holds the page for seconds, which right after start-up
// falls on the user's first keys and clicks.
import * as THREE from 'three';
import { SceneEnvironment } from '../scene/environment';

export class LightLayer {
  private readonly key = new THREE.DirectionalLight(0xffffff, 1.4);
  private readonly environment: SceneEnvironment;

  constructor(
    renderer: THREE.WebGLRenderer,
    private readonly scene: THREE.Scene,
  ) {
    this.environment = new SceneEnvironment(renderer);
    scene.add(new THREE.HemisphereLight(0xffffff, 0x30303a, 1.1), this.key, this.key.target);
  }

  /** Before a frame: the key light follows the camera, aimed at the target. */
  follow(cam: THREE.Camera, target: THREE.Vector3): void {
    this.placeKey(cam);
    this.key.target.position.copy(target);
  }

  /** Before a frame of the main view: the environment map, made if the frame shows a lit body. */
  prepare(): void {
    this.environment.prepare(this.scene);
  }

  /**
   * Lights the scene for a frame through another camera: the key light rides with it and the
   * environment map stays out; answers how to put both back.
   */
  lightFor(cam: THREE.Camera): () => void {
    const env = this.scene.environment;
    this.scene.environment = null;
    const keyPos = this.key.position.clone();
    const keyTarget = this.key.target.position.clone();
    this.placeKey(cam);
    this.key.target.position.copy(cam.position).add(cam.getWorldDirection(new THREE.Vector3()));
    this.key.updateMatrixWorld();
    this.key.target.updateMatrixWorld();
    return () => {
      this.key.position.copy(keyPos);
      this.key.target.position.copy(keyTarget);
      this.scene.environment = env;
    };
  }

  dispose(): void {
    this.environment.dispose();
  }

  private placeKey(cam: THREE.Camera): void {
    this.key.position.set(0.5, 1, 0.8).applyQuaternion(cam.quaternion).multiplyScalar(1000).add(cam.position);
  }
}
