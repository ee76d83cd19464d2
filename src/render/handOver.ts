// The 3D view's hand-over to the render studio: entering makes the studio (once per entry) and
// gives it the view's last bodies and appearances and the render settings; while it is open the
// view's frames are the studio's and any change that alters the picture (bodies, appearances, a
// setting, the view's size, the camera) starts the accumulation again; leaving frees the studio
// and puts the renderer back as the modelling view draws with it.
import * as THREE from 'three';
import type { RenderSettings } from '../model/options';
import type { FrameTaker } from '../viewport/frameTaker';
import { Studio, type BodyLooks, type TracerFactory } from './Studio';

/** How far the studio's picture has come. */
export interface StudioProgress {
  samples: number;
  max: number;
  /** the graphics context is lost: tracing waits until it is back */
  lost?: boolean;
}

export class StudioHandOver implements FrameTaker {
  private studio: Studio | null = null;
  private meshes: readonly THREE.Mesh[] = [];
  private looks: BodyLooks = {};
  /** whether the last frame left the picture refining */
  private refiningNow = false;
  /** the graphics context is lost; nothing is drawn until it is restored */
  private lost = false;
  private readonly unlisten: () => void;

  constructor(
    private readonly renderer: THREE.WebGLRenderer,
    private readonly request: () => void,
    private readonly tracerFactory?: TracerFactory,
  ) {
    const canvas = renderer.domElement;
    const lose = () => {
      this.lost = true;
      this.refiningNow = false;
    };
    // the renderer uploads everything anew; the tracer takes its scene again and starts over
    const restore = () => {
      this.lost = false;
      this.studio?.sceneLost();
      this.restart();
    };
    canvas.addEventListener('webglcontextlost', lose);
    canvas.addEventListener('webglcontextrestored', restore);
    this.unlisten = () => {
      canvas.removeEventListener('webglcontextlost', lose);
      canvas.removeEventListener('webglcontextrestored', restore);
    };
  }

  /** True while the studio has the view's frames. */
  get open(): boolean {
    return this.studio !== null;
  }

  /** True while the studio's picture refines, which keeps the frame loop running. */
  get refining(): boolean {
    return this.studio !== null && this.refiningNow;
  }

  enter(settings: RenderSettings): void {
    if (!this.studio) {
      this.studio = new Studio(this.renderer, this.tracerFactory);
      this.studio.setBodies(this.meshes, this.looks);
    }
    this.update(settings);
  }

  update(settings: RenderSettings): void {
    if (!this.studio) return;
    this.studio.apply(settings);
    this.restart();
  }

  exit(): void {
    if (!this.studio) return;
    this.studio.dispose();
    this.studio = null;
    this.refiningNow = false;
    const r = this.renderer;
    r.setRenderTarget(null);
    r.autoClear = false;
    r.toneMapping = THREE.ACESFilmicToneMapping;
    r.setClearColor(0x000000, 0);
    this.request();
  }

  /** The view's bodies and their appearance ids by body index; an open studio takes them anew. */
  setBodies(meshes: readonly THREE.Mesh[], looks: BodyLooks): void {
    this.meshes = meshes;
    this.looks = looks;
    if (!this.studio) return;
    this.studio.setBodies(meshes, looks);
    this.restart();
  }

  /** The view changed size: the picture starts again. */
  resized(): void {
    this.restart();
  }

  /** The camera moved or is another one now. */
  cameraChanged(): void {
    if (!this.studio) return;
    this.studio.cameraChanged();
    this.refiningNow = true;
    this.request();
  }

  /** Draws the view's frame; answers whether the picture still refines. */
  frame(camera: THREE.Camera): boolean {
    this.refiningNow = !this.lost && (this.studio?.render(camera) ?? false);
    return this.refiningNow;
  }

  /** Draws the picture as it stands without tracing on, for reading the canvas at once. */
  still(camera: THREE.Camera): void {
    if (!this.lost) this.studio?.drawStill(camera);
  }

  /** The samples traced against those asked for; none while closed or without ray tracing. */
  progress(): StudioProgress | null {
    const max = this.studio?.maxSamples();
    if (!this.studio || max == null) return null;
    const samples = this.lost ? 0 : Math.min(this.studio.samples(), max);
    return this.lost ? { samples, max, lost: true } : { samples, max };
  }

  /** Leaves the studio and stops following the canvas (the view is going away). */
  dispose(): void {
    this.exit();
    this.unlisten();
  }

  private restart(): void {
    if (!this.studio) return;
    this.studio.restart();
    this.refiningNow = true;
    this.request();
  }
}
