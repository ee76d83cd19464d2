// The hand-over of the view's frames to what draws them itself while it is open (the render
// studio): one taker at a time, kept told of the bodies, their appearances, the camera and the size.
import type * as THREE from 'three';
import type { FrameTaker } from '../frameTaker';

/** The bodies' face meshes by index and the appearance id of each. */
export interface TakenBodies {
  meshes(): THREE.Mesh[];
  readonly appearances: ReadonlyMap<number, string>;
}

export class TakenFrames {
  private taker: FrameTaker | null = null;
  /** the appearances the taker last had, to tell a real change */
  private looksKey = '';

  constructor(private readonly bodies: TakenBodies) {}

  /** The taker while it is open, which draws the frames instead of the view. */
  get open(): FrameTaker | null {
    return this.taker?.open ? this.taker : null;
  }

  /** Whether the taker is still refining its picture (it wants frames though nothing changed). */
  get refining(): boolean {
    return this.taker?.refining ?? false;
  }

  /** Hands the frames to `taker` with the bodies as they are now; answers what takes them back. */
  handTo(taker: FrameTaker, takenBack: () => void): () => void {
    this.taker = taker;
    this.looksKey = this.appearancesKey();
    taker.setBodies(this.bodies.meshes(), this.bodies.appearances);
    return () => {
      if (this.taker !== taker) return;
      this.taker = null;
      takenBack();
    };
  }

  bodiesChanged(): void {
    this.taker?.setBodies(this.bodies.meshes(), this.bodies.appearances);
  }

  /** Tells the taker of new appearances, unless they are the ones it has. */
  appearancesChanged(): void {
    const key = this.appearancesKey();
    if (key === this.looksKey) return;
    this.looksKey = key;
    this.bodiesChanged();
  }

  resized(): void {
    this.taker?.resized();
  }

  cameraChanged(): void {
    this.taker?.cameraChanged();
  }

  drop(): void {
    this.taker = null;
  }

  /** The appearance map as a key that changes only with its content. */
  private appearancesKey(): string {
    return JSON.stringify([...this.bodies.appearances].sort((a, b) => a[0] - b[0]));
  }
}
