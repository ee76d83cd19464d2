// The render studio: a scene of its own round the bodies (a floor disc, a key and a fill area
// light sized to the model, a gradient sky that lights the scene and shows behind it) drawn by
// the view's renderer either as a plain raster preview or by the progressive path tracer, one
// tile per frame until the wanted number of samples, after which the accumulated image stays.
// Lighting, ground and quality update the tracer in place; only new bodies or appearances make
// it build its bounding volume hierarchy anew, which is the costly part.
import * as THREE from 'three';
import { GradientEquirectTexture, WebGLPathTracer } from 'three-gpu-pathtracer';
import { RectAreaLightUniformsLib } from 'three/examples/jsm/lights/RectAreaLightUniformsLib.js';
import type { RenderSettings } from '../model/options';
import type { V3 } from '../model/types';
import { studioFloorGeometry } from './studioFloor';
import { disposeStudioGeometry, studioGeometry } from './studioGeometry';
import { studioLayout, type Box3Like } from './studioLayout';
import { studioMaterial } from './studioMaterials';
import { TraceCamera } from './traceCamera';
import { STYLES } from '../appearance/lighting';

/** What the studio uses of the path tracer; the tests script one. */
export interface StudioTracer {
  readonly samples: number;
  readonly tiles: THREE.Vector2;
  filterGlossyFactor: number;
  minSamples: number;
  renderDelay: number;
  fadeDuration: number;
  dynamicLowRes: boolean;
  bounces: number;
  renderScale: number;
  pausePathTracing: boolean;
  setScene(scene: THREE.Scene, camera: THREE.Camera): void;
  setCamera(camera: THREE.Camera): void;
  updateCamera(): void;
  updateMaterials(): void;
  updateLights(): void;
  updateEnvironment(): void;
  renderSample(): void;
  reset(): void;
  dispose(): void;
}

export type TracerFactory = (renderer: THREE.WebGLRenderer) => StudioTracer;

/** The body meshes the studio is given, by body index, and the appearance id of each. */
export type BodyLooks = ReadonlyMap<number, string> | Readonly<Record<number, string>>;

/**
 * The sky's side in texels: it is a smooth vertical gradient, and each texel costs at every
 * lighting change (painting it, the tracer's sampling tables).
 */
const SKY_SIZE = 64;
/** How far the sphere the tracer's camera frames reaches past the floor's rim, as a share of its radius. */
const BOUNDS_MARGIN = 0.1;

function lookOf(looks: BodyLooks, index: number): string | undefined {
  return looks instanceof Map ? looks.get(index) : (looks as Readonly<Record<number, string>>)[index];
}

/** A sky and the lighting it was painted for. */
interface PaintedSky {
  texture: GradientEquirectTexture;
  lighting: RenderSettings['lighting'] | null;
}

/**
 * What the last studio on a renderer leaves to the next one, so that entering again does not redo
 * the slowest graphics work, seconds each on a software renderer: its path-tracing material, its
 * textures freed (compiling its program is most of the wait for the first sample, about a minute
 * there); its raster materials, which hold their compiled programs; and its sky with the
 * reflection maps the raster made of it. Each studio's leftovers take the place of the last one's,
 * so a renderer holds one set at most; the next studio takes the sky over as its own.
 */
interface Leftovers {
  tracer: THREE.Material | null;
  looks: THREE.Material[];
  sky: PaintedSky | null;
}

const leftovers = new WeakMap<THREE.WebGLRenderer, Leftovers>();

function leave(renderer: THREE.WebGLRenderer, next: Leftovers): void {
  const last = leftovers.get(renderer);
  if (last) {
    if (last.tracer && last.tracer !== next.tracer) last.tracer.dispose();
    for (const m of last.looks) if (!next.looks.includes(m)) m.dispose();
    if (last.sky && last.sky.texture !== next.sky?.texture) last.sky.texture.dispose();
  }
  leftovers.set(renderer, next);
}

/** The sky the last studio on `renderer` left, taken over by the caller; none if there is none. */
function takeSky(renderer: THREE.WebGLRenderer): PaintedSky | null {
  const last = leftovers.get(renderer);
  const sky = last?.sky ?? null;
  if (last) last.sky = null;
  return sky;
}

/**
 * Frees the tracer's own GPU resources that its `dispose` leaves behind, all but `sky`, and answers
 * its path-tracing material, emptied, for the next studio.
 */
function freeTracerLeftovers(tracer: StudioTracer, sky: THREE.Texture): THREE.Material | null {
  const inner = tracer as unknown as {
    _pathTracer?: { material?: THREE.ShaderMaterial };
    _lowResPathTracer?: { dispose?(): void };
    _colorBackground?: THREE.Texture;
    _internalBackground?: THREE.Texture | null;
    _generator?: { geometry?: THREE.BufferGeometry; bvh?: unknown };
  };
  const material = inner._pathTracer?.material;
  if (material) {
    for (const u of Object.values(material.uniforms ?? {})) {
      const v = (u as { value?: unknown }).value as
        { dispose?: () => void; renderTarget?: { dispose?: () => void } | null } | null | undefined;
      if (v === sky) {
        (u as { value: unknown }).value = null;
        continue;
      }
      // a render target's texture goes with its target, which holds its framebuffer
      const owner = v?.renderTarget?.dispose ? v.renderTarget : v;
      if (owner && typeof owner.dispose === 'function') owner.dispose();
      // a structure of textures without a dispose of its own (the lights) frees each of them
      else if (v && typeof v === 'object') {
        for (const field of Object.values(v)) if (field instanceof THREE.Texture) field.dispose();
      }
      // the kept material must not hold the scene's data on the page's side either
      if (v && typeof v === 'object') (u as { value: unknown }).value = null;
    }
  }
  inner._lowResPathTracer?.dispose?.();
  inner._colorBackground?.dispose();
  inner._internalBackground?.dispose();
  inner._generator?.geometry?.dispose();
  if (inner._generator) inner._generator.bvh = null;
  return material ?? null;
}

let areaLightsReady = false;

/** The raster's tables for area lights, made once: each making adds new textures to the renderer. */
function initAreaLights(): void {
  if (areaLightsReady) return;
  RectAreaLightUniformsLib.init();
  areaLightsReady = true;
}

function makeTracer(renderer: THREE.WebGLRenderer): StudioTracer {
  return new WebGLPathTracer(renderer) as unknown as StudioTracer;
}

export class Studio {
  readonly scene = new THREE.Scene();
  /** the floor disc, a unit disc scaled to the layout's radius */
  readonly floor: THREE.Mesh<THREE.BufferGeometry, THREE.MeshStandardMaterial>;
  readonly keyLight = new THREE.RectAreaLight(0xffffff, 1, 1, 1);
  readonly fillLight = new THREE.RectAreaLight(0xffffff, 1, 1, 1);
  private readonly sky: GradientEquirectTexture;
  private readonly tracer: StudioTracer;
  private bodies: THREE.Mesh[] = [];
  /** the body geometry each studio mesh's geometry borrows from, by mesh */
  private readonly borrowed = new Map<THREE.Mesh, THREE.BufferGeometry>();
  private bodyMaterials: THREE.Material[] = [];
  private settings: RenderSettings | null = null;
  /** the lighting the sky was last painted for */
  private skyLighting: RenderSettings['lighting'] | null = null;
  /** the view's camera the tracer follows, and whether it has the scene as it is now */
  private tracedCamera: THREE.Camera | null = null;
  /** what the tracer traces the view's camera through */
  private readonly traceCamera = new TraceCamera();
  /** a sphere round everything in the studio: floor, bodies and lights */
  private readonly bounds = new THREE.Sphere();
  private sceneCurrent = false;
  private disposed = false;

  constructor(
    private readonly renderer: THREE.WebGLRenderer,
    tracerFactory: TracerFactory = makeTracer,
  ) {
    initAreaLights();
    const sky = takeSky(renderer);
    this.sky = sky?.texture ?? new GradientEquirectTexture(SKY_SIZE);
    this.skyLighting = sky?.lighting ?? null;
    this.floor = new THREE.Mesh(
      studioFloorGeometry(),
      new THREE.MeshStandardMaterial({ color: 0x777777, roughness: 0.55 }),
    );
    this.floor.rotation.x = -Math.PI / 2;
    this.scene.add(this.floor, this.keyLight, this.fillLight);
    this.scene.environment = this.sky;
    this.scene.background = this.sky;
    this.layout(null);

    // the tracer draws over a cleared canvas; the studio's raster clears itself
    renderer.autoClear = true;
    const t = tracerFactory(renderer);
    t.tiles.set(2, 2);
    t.filterGlossyFactor = 0.5;
    t.minSamples = 1;
    t.renderDelay = 0;
    t.fadeDuration = 200;
    t.dynamicLowRes = true;
    t.bounces = 6;
    this.tracer = t;
  }

  /** Takes the bodies' meshes (their geometry's buffers are borrowed, not owned) and lays the studio out round them. */
  setBodies(meshes: readonly THREE.Mesh[], looks: BodyLooks): void {
    this.dropBodies();
    const byLook = new Map<string, THREE.Material>();
    const box = new THREE.Box3();
    meshes.forEach((source, index) => {
      const g = source.geometry;
      const count = g.index ? g.index.count : (g.getAttribute('position')?.count ?? 0);
      if (count < 3) return;
      const id = lookOf(looks, index) ?? '';
      let material = byLook.get(id);
      if (!material) {
        material = studioMaterial(id || undefined);
        byLook.set(id, material);
        this.bodyMaterials.push(material);
      }
      const mesh = new THREE.Mesh(studioGeometry(g), material);
      this.borrowed.set(mesh, g);
      source.updateWorldMatrix(true, false);
      mesh.matrixAutoUpdate = false;
      mesh.matrix.copy(source.matrixWorld);
      mesh.matrixWorld.copy(source.matrixWorld);
      if (!g.boundingBox) g.computeBoundingBox();
      box.union(g.boundingBox!.clone().applyMatrix4(source.matrixWorld));
      this.bodies.push(mesh);
      this.scene.add(mesh);
    });
    this.layout(box.isEmpty() ? null : { min: box.min.toArray() as V3, max: box.max.toArray() as V3 });
    this.sceneCurrent = false;
    this.restart();
  }

  /** Takes the render settings: lighting, ground, mode, quality and resolution. */
  apply(settings: RenderSettings): void {
    const style = STYLES[settings.lighting];
    const skyChanged = this.skyLighting !== settings.lighting;
    if (skyChanged) {
      this.sky.topColor.set(style.skyTop);
      this.sky.bottomColor.set(style.skyBottom);
      this.sky.exponent = style.exponent;
      this.sky.update();
      this.skyLighting = settings.lighting;
    }
    this.scene.environmentIntensity = style.environment;
    this.scene.backgroundIntensity = 1;
    const floor = this.floor.material;
    floor.color.set(style.floor);
    floor.roughness = 0.5;
    // a hidden floor stays in the tracer's geometry, so turning the ground off and on does not
    // rebuild it: the raster skips the material and the tracer's rays pass through it
    floor.visible = settings.ground;
    floor.transparent = !settings.ground;
    floor.opacity = settings.ground ? 1 : 0;
    floor.alphaTest = settings.ground ? 0 : 0.5;
    this.keyLight.intensity = style.key;
    this.fillLight.intensity = style.fill;
    this.tracer.renderScale = settings.scale;
    this.settings = { ...settings };
    if (this.sceneCurrent) {
      this.tracer.updateMaterials();
      this.tracer.updateLights();
      if (skyChanged) {
        // the tracer reads a sky's light only when the texture itself changes
        this.scene.environment = null;
        this.tracer.updateEnvironment();
        this.scene.environment = this.sky;
      }
      this.tracer.updateEnvironment();
    }
    this.restart();
  }

  /** Draws one frame through `camera`; answers whether the picture is still refining. */
  render(camera: THREE.Camera): boolean {
    const s = this.settings;
    if (!s || this.disposed) return false;
    if (!s.raytrace) {
      this.renderer.render(this.scene, camera);
      // the frame goes to the graphics side before the tracer takes a new scene, which is long
      // work on this side alone: the first frame's drawing (the sky's reflection maps above all)
      // then runs alongside it instead of after it
      if (!this.sceneCurrent) this.renderer.getContext().flush();
      this.handTracer(camera);
      return false;
    }
    this.handTracer(camera);
    const done = this.samples() >= s.maxSamples;
    this.tracer.pausePathTracing = done;
    this.tracer.renderSample();
    return !done;
  }

  /**
   * Draws the picture as it stands, without tracing further, for a read of the canvas right
   * after: the accumulated image in ray-traced mode, the raster in realtime mode.
   */
  drawStill(camera: THREE.Camera): void {
    const s = this.settings;
    if (!s || this.disposed) return;
    this.handTracer(camera);
    if (!s.raytrace) {
      this.renderer.render(this.scene, camera);
      return;
    }
    const paused = this.tracer.pausePathTracing;
    this.tracer.pausePathTracing = true;
    this.tracer.renderSample();
    this.tracer.pausePathTracing = paused;
  }

  /** The graphics context came back empty: the tracer takes the scene anew at the next frame. */
  sceneLost(): void {
    this.sceneCurrent = false;
  }

  /** Starts the accumulation again from nothing. */
  restart(): void {
    this.tracer.reset();
  }

  /** The camera moved: the tracer follows it and starts again. */
  cameraChanged(): void {
    if (!this.tracedCamera) {
      this.restart();
      return;
    }
    this.traceCamera.follow(this.tracedCamera, this.bounds);
    this.tracer.updateCamera();
  }

  /** Whole samples traced so far. */
  samples(): number {
    return Math.floor(this.tracer.samples + 1e-6);
  }

  /** The samples asked for; none before the settings came. */
  maxSamples(): number | null {
    return this.settings?.maxSamples ?? null;
  }

  /**
   * Frees all the studio made: the tracer and its scene data, floor, lights and geometry. Its
   * materials and sky stay for the next studio on the renderer, which frees them in turn.
   */
  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    this.tracer.dispose();
    const tracer = freeTracerLeftovers(this.tracer, this.sky);
    const looks = [...this.bodyMaterials, this.floor.material];
    this.bodyMaterials = [];
    this.dropBodies();
    leave(this.renderer, { tracer, looks, sky: { texture: this.sky, lighting: this.skyLighting } });
    this.floor.geometry.dispose();
    this.keyLight.dispose();
    this.fillLight.dispose();
    this.scene.environment = null;
    this.scene.background = null;
    this.scene.clear();
  }

  /** Gives the tracer the scene when it changed, or the camera when it is another one. */
  private handTracer(camera: THREE.Camera): void {
    if (!this.sceneCurrent) {
      this.scene.updateMatrixWorld(true);
      this.tracer.setScene(this.scene, this.traceCamera.follow(camera, this.bounds));
      this.sceneCurrent = true;
      this.tracedCamera = camera;
    } else if (camera !== this.tracedCamera) {
      this.tracer.setCamera(this.traceCamera.follow(camera, this.bounds));
      this.tracedCamera = camera;
    }
  }

  private layout(box: Box3Like | null): void {
    const l = studioLayout(box);
    this.floor.position.set(...l.floor.at);
    this.floor.scale.setScalar(l.floor.radius);
    this.bounds.set(new THREE.Vector3(...l.center), l.floor.radius * (1 + BOUNDS_MARGIN));
    const center = new THREE.Vector3(...l.center);
    for (const [light, spot] of [
      [this.keyLight, l.key],
      [this.fillLight, l.fill],
    ] as const) {
      light.width = spot.side;
      light.height = spot.side;
      light.position.set(...spot.at);
      light.lookAt(center);
    }
  }

  private dropBodies(): void {
    for (const m of this.bodies) this.scene.remove(m);
    for (const [mesh, body] of this.borrowed) disposeStudioGeometry(mesh.geometry, body);
    for (const m of this.bodyMaterials) m.dispose();
    this.borrowed.clear();
    this.bodies = [];
    this.bodyMaterials = [];
  }
}
