// Stand-ins for the studio's tests: a path tracer that follows a script (a quarter sample per
// frame, as the studio's 2 × 2 tiles give, and a log of what it was asked) and a renderer that
// keeps only the state the studio and the hand-over change.
import * as THREE from 'three';
import type { StudioTracer } from '../Studio';

export class ScriptedTracer implements StudioTracer {
  samples = 0;
  readonly tiles = new THREE.Vector2(1, 1);
  filterGlossyFactor = 0;
  minSamples = 5;
  renderDelay = 100;
  fadeDuration = 500;
  dynamicLowRes = false;
  bounces = 10;
  renderScale = 1;
  pausePathTracing = false;
  /** what the studio asked for, in order: "setScene", "setCamera", "updateLights" … */
  readonly log: string[] = [];
  scene: THREE.Scene | null = null;
  camera: THREE.Camera | null = null;
  disposed = false;

  setScene(scene: THREE.Scene, camera: THREE.Camera): void {
    this.log.push('setScene');
    this.scene = scene;
    this.camera = camera;
    this.reset();
  }
  setCamera(camera: THREE.Camera): void {
    this.log.push('setCamera');
    this.camera = camera;
    this.reset();
  }
  updateCamera(): void {
    this.log.push('updateCamera');
    this.reset();
  }
  updateMaterials(): void {
    this.log.push('updateMaterials');
    this.reset();
  }
  updateLights(): void {
    this.log.push('updateLights');
    this.reset();
  }
  updateEnvironment(): void {
    this.log.push('updateEnvironment');
    this.reset();
  }
  renderSample(): void {
    this.log.push('renderSample');
    if (!this.pausePathTracing) this.samples += 1 / (this.tiles.x * this.tiles.y);
  }
  reset(): void {
    this.samples = 0;
  }
  dispose(): void {
    this.disposed = true;
  }
  /** how often the studio asked for `what` */
  count(what: string): number {
    return this.log.filter((l) => l === what).length;
  }
}

/** The renderer state the studio touches, and the raster draws it was asked for. */
export class StubRenderer {
  autoClear = false;
  toneMapping: THREE.ToneMapping = THREE.ACESFilmicToneMapping;
  renderTarget: THREE.WebGLRenderTarget | null = null;
  readonly clearColor = new THREE.Color(0x000000);
  clearAlpha = 0;
  readonly domElement = new EventTarget();
  readonly draws: THREE.Scene[] = [];

  render(scene: THREE.Scene): void {
    this.draws.push(scene);
  }
  setRenderTarget(target: THREE.WebGLRenderTarget | null): void {
    this.renderTarget = target;
  }
  setClearColor(color: THREE.ColorRepresentation, alpha = 1): void {
    this.clearColor.set(color);
    this.clearAlpha = alpha;
  }
  /** the graphics context, of which the studio only flushes what it drew */
  getContext(): { flush(): void } {
    return { flush: () => {} };
  }
  asRenderer(): THREE.WebGLRenderer {
    return this as unknown as THREE.WebGLRenderer;
  }
}
