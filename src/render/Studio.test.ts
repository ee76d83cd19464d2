// The studio and the view's hand-over to it, on a scripted tracer and a stub renderer: when the
// picture starts again, when it stops refining, where the floor and lights go, what the bodies
// wear, what the settings change (and that they change it without a new scene for the tracer),
// and what leaving puts back and frees.
import * as THREE from 'three';
import { beforeEach, describe, expect, it } from 'vitest';
import { DEFAULT_RENDER, type RenderSettings } from '../model/options';
import { APPEARANCES } from '../appearance/appearances';
import { StudioHandOver } from './handOver';
import { studioFloorGeometry } from './studioFloor';
import { Studio } from './Studio';
import { studioMaterial } from './studioMaterials';
import { STYLES } from '../appearance/lighting';
import { ScriptedTracer, StubRenderer } from './testing/studioStubs';

const camera = new THREE.PerspectiveCamera();
const settings = (patch: Partial<RenderSettings> = {}): RenderSettings => ({ ...DEFAULT_RENDER, ...patch });

/** A box body of the given size whose lowest corner is at `min`. */
function boxBody(size: [number, number, number], min: [number, number, number]): THREE.Mesh {
  const g = new THREE.BoxGeometry(...size);
  g.translate(min[0] + size[0] / 2, min[1] + size[1] / 2, min[2] + size[2] / 2);
  return new THREE.Mesh(g);
}

let renderer: StubRenderer;
let tracer: ScriptedTracer;
let requests: number;
let handOver: StudioHandOver;
beforeEach(() => {
  renderer = new StubRenderer();
  tracer = new ScriptedTracer();
  requests = 0;
  handOver = new StudioHandOver(
    renderer.asRenderer(),
    () => requests++,
    () => tracer,
  );
});

/** Draws frames until `n` whole samples are traced (or the studio stops refining). */
function traceTo(n: number): void {
  for (let i = 0; i < 4 * n && tracer.samples < n; i++) handOver.frame(camera);
}

describe('the tracer set-up', () => {
  it('traces in 2 × 2 tiles with glossy filtering, 1 sample at least, no delay, a short fade, 6 bounces', () => {
    new Studio(renderer.asRenderer(), () => tracer);
    expect({
      tiles: tracer.tiles.toArray(),
      glossy: tracer.filterGlossyFactor,
      min: tracer.minSamples,
      delay: tracer.renderDelay,
      fade: tracer.fadeDuration,
      lowRes: tracer.dynamicLowRes,
      bounces: tracer.bounces,
    }).toEqual({ tiles: [2, 2], glossy: 0.5, min: 1, delay: 0, fade: 200, lowRes: true, bounces: 6 });
  });
});

describe('restarting', () => {
  beforeEach(() => {
    handOver.setBodies([boxBody([10, 10, 10], [0, 0, 0])], {});
    handOver.enter(settings());
    traceTo(3);
  });

  it('starts from 0 on entering', () => {
    handOver.exit();
    tracer.samples = 7;
    handOver.enter(settings());
    expect(tracer.samples).toBe(0);
  });

  it.each<[string, () => void]>([
    ['the lighting', () => handOver.update(settings({ lighting: 'dark' }))],
    ['the ground', () => handOver.update(settings({ ground: false }))],
    ['the mode', () => handOver.update(settings({ raytrace: false }))],
    ['the quality', () => handOver.update(settings({ maxSamples: 1500 }))],
    ['the resolution', () => handOver.update(settings({ scale: 2 }))],
    ['the same settings again', () => handOver.update(settings())],
    ['new bodies', () => handOver.setBodies([boxBody([5, 5, 5], [1, 1, 1])], {})],
    ['new appearances', () => handOver.setBodies([boxBody([10, 10, 10], [0, 0, 0])], { 0: 'brass' })],
    ['a resize', () => handOver.resized()],
    ['a camera move', () => handOver.cameraChanged()],
  ])('starts from 0 on %s and asks for frames', (_name, change) => {
    expect(tracer.samples).toBe(3);
    const before = requests;
    change();
    expect([tracer.samples, handOver.progress()?.samples ?? 0, handOver.refining]).toEqual([0, 0, true]);
    expect(requests).toBeGreaterThan(before);
  });

  it('starts from 0 on a camera switch, which the next frame takes', () => {
    expect(handOver.frame(new THREE.OrthographicCamera())).toBe(true);
    // the new camera's first tile is all there is
    expect([tracer.log.slice(-2), tracer.samples]).toEqual([['setCamera', 'renderSample'], 0.25]);
  });

  it('traces an orthographic view through a copy with its rays starting at the studio, which follows the view', () => {
    const ortho = new THREE.OrthographicCamera(-20, 20, 12, -12, -100000, 100000);
    ortho.position.set(600, 500, 700);
    ortho.lookAt(5, 5, 5);
    ortho.updateMatrixWorld();
    handOver.frame(ortho);
    const traced = tracer.camera as THREE.OrthographicCamera;
    const start = () => new THREE.Vector3(0, 0, -1).unproject(traced).distanceTo(new THREE.Vector3(5, 5, 5));
    const s = Math.hypot(10, 10, 10);
    expect([traced === ortho, traced.isOrthographicCamera]).toEqual([false, true]);
    expect(start()).toBeLessThan(7 * s);
    ortho.position.set(-600, 300, 700);
    ortho.lookAt(5, 5, 5);
    ortho.updateMatrixWorld();
    handOver.cameraChanged();
    const p = new THREE.Vector3(8, 2, 3);
    expect([tracer.log.at(-1), tracer.camera]).toEqual(['updateCamera', traced]);
    expect(p.clone().project(traced).x).toBeCloseTo(p.clone().project(ortho).x, 9);
    expect(start()).toBeLessThan(7 * s);
  });
});

describe('render', () => {
  beforeEach(() => handOver.setBodies([boxBody([10, 10, 10], [0, 0, 0])], {}));

  it('draws nothing before the settings came', () => {
    const studio = new Studio(renderer.asRenderer(), () => tracer);
    expect(studio.render(camera)).toBe(false);
    expect([tracer.log, renderer.draws]).toEqual([[], []]);
  });

  it('answers true while refining and false once paused at the quality, keeping the image on screen', () => {
    handOver.enter(settings({ maxSamples: 2 }));
    const answers = Array.from({ length: 10 }, () => handOver.frame(camera));
    expect(answers).toEqual([true, true, true, true, true, true, true, true, false, false]);
    expect(tracer.samples).toBe(2);
    expect(tracer.pausePathTracing).toBe(true);
    // a paused studio still shows the accumulated picture at every frame drawn
    expect(tracer.count('renderSample')).toBe(10);
    expect(handOver.progress()).toEqual({ samples: 2, max: 2 });
  });

  it('draws the raster once per frame in realtime mode and does not refine', () => {
    handOver.enter(settings({ raytrace: false }));
    expect([handOver.frame(camera), handOver.refining]).toEqual([false, false]);
    expect(tracer.count('renderSample')).toBe(0);
    expect(renderer.draws).toHaveLength(1);
  });

  it('stops "Final" at 4000 with its image, and "Soft" then starts again from 0', () => {
    handOver.enter(settings({ maxSamples: 4000 }));
    traceTo(4001);
    expect([tracer.samples, handOver.frame(camera), handOver.frame(camera), tracer.samples]).toEqual([
      4000,
      false,
      false,
      4000,
    ]);
    handOver.update(settings({ maxSamples: 4000, lighting: 'soft' }));
    expect(handOver.progress()).toEqual({ samples: 0, max: 4000 });
    expect(handOver.frame(camera)).toBe(true);
    expect(tracer.pausePathTracing).toBe(false);
  });

  it('takes the scene once; settings update the tracer in place, and only bodies and appearances rebuild', () => {
    handOver.enter(settings());
    handOver.frame(camera);
    for (const patch of [{ lighting: 'sky' }, { ground: false }, { maxSamples: 100 }, { scale: 0.5 }] as const) {
      handOver.update(settings(patch));
      handOver.frame(camera);
    }
    handOver.cameraChanged();
    handOver.frame(camera);
    expect(tracer.count('setScene')).toBe(1);
    expect(tracer.count('updateLights')).toBe(4);
    handOver.setBodies([boxBody([10, 10, 10], [0, 0, 0])], { 0: 'gold' });
    handOver.frame(camera);
    expect(tracer.count('setScene')).toBe(2);
  });

  it('draws the traced picture as it stands for a capture, without tracing on or starting again', () => {
    handOver.enter(settings());
    traceTo(2);
    handOver.still(camera);
    expect([tracer.samples, tracer.log.at(-1), tracer.pausePathTracing]).toEqual([2, 'renderSample', false]);
  });
});

describe('layout', () => {
  const c = (v: THREE.Vector3) => v.toArray().map((x) => Number(x.toFixed(6)));
  const unit = (x: number, y: number, z: number) => new THREE.Vector3(x, y, z).normalize();

  it.each([
    ['a 100 × 50 × 20 box', [boxBody([100, 50, 20], [-20, 5, 3])], new THREE.Vector3(30, 30, 13)],
    ['no bodies (the 100 mm cube)', [], new THREE.Vector3(0, 0, 0)],
  ])('for %s: floor, key and fill light sized to the box and facing its centre', (_name, bodies, center) => {
    const studio = new Studio(renderer.asRenderer(), () => tracer);
    studio.setBodies(bodies, {});
    const size = bodies.length ? new THREE.Vector3(100, 50, 20) : new THREE.Vector3(100, 100, 100);
    const s = size.length();
    const minY = center.y - size.y / 2;
    expect(c(studio.floor.position)).toEqual(c(new THREE.Vector3(center.x, minY - 0.0005 * s, center.z)));
    expect(studio.floor.scale.x).toBeCloseTo(6 * s, 6);
    for (const [light, side, dir] of [
      [studio.keyLight, 0.9, unit(-0.8, 1.4, 1.0)],
      [studio.fillLight, 1.3, unit(1.2, 0.6, -0.6)],
    ] as const) {
      expect([light.width, light.height].map((v) => Number((v / s).toFixed(9)))).toEqual([side, side]);
      expect(c(light.position)).toEqual(c(center.clone().addScaledVector(dir, 1.6 * s)));
      // an area light shines along its own −z
      const facing = new THREE.Vector3(0, 0, -1).applyQuaternion(light.quaternion);
      expect(facing.angleTo(center.clone().sub(light.position))).toBeLessThan(1e-6);
    }
  });

  it('lays the floor flat, the ringed disc', () => {
    const studio = new Studio(renderer.asRenderer(), () => tracer);
    const up = new THREE.Vector3(0, 0, 1).applyQuaternion(studio.floor.quaternion);
    const count = (g: THREE.BufferGeometry) => [g.getAttribute('position').count, g.index?.count];
    expect([c(up), count(studio.floor.geometry)]).toEqual([[0, 1, 0], count(studioFloorGeometry())]);
  });
});

describe('styles, materials and settings', () => {
  it('lights four different scenes, the dark stage the darkest and the outdoor sky blue above', () => {
    const lightings: RenderSettings['lighting'][] = ['studio', 'soft', 'dark', 'sky'];
    const scenes = lightings.map((lighting) => {
      const studio = new Studio(renderer.asRenderer(), () => tracer);
      studio.apply(settings({ lighting }));
      const sky = studio.scene.environment as THREE.Texture & { topColor: THREE.Color; bottomColor: THREE.Color };
      const floor = studio.floor.material.color;
      return {
        lighting,
        key: studio.keyLight.intensity,
        environment: studio.scene.environmentIntensity,
        floor: (floor.r + floor.g + floor.b) / 3,
        skyTop: sky.topColor.clone(),
      };
    });
    expect(new Set(scenes.map((x) => JSON.stringify({ ...x, lighting: '' }))).size).toBe(4);
    const dark = scenes.find((x) => x.lighting === 'dark')!;
    for (const other of scenes.filter((x) => x !== dark)) {
      expect(dark.floor, other.lighting).toBeLessThan(other.floor);
      expect(dark.environment, other.lighting).toBeLessThan(other.environment);
    }
    const outdoor = scenes.find((x) => x.lighting === 'sky')!.skyTop;
    expect(outdoor.b).toBeGreaterThan(outdoor.r);
    expect(Object.keys(STYLES).sort()).toEqual([...lightings].sort());
  });

  it.each(Object.keys(STYLES) as RenderSettings['lighting'][])('applies the %s style to lights, sky and floor', (l) => {
    const studio = new Studio(renderer.asRenderer(), () => tracer);
    studio.apply(settings({ lighting: l, scale: 0.5 }));
    const st = STYLES[l];
    const sky = studio.scene.environment as THREE.Texture & {
      topColor: THREE.Color;
      bottomColor: THREE.Color;
      exponent: number;
    };
    expect({
      key: studio.keyLight.intensity,
      fill: studio.fillLight.intensity,
      env: studio.scene.environmentIntensity,
      background: studio.scene.backgroundIntensity,
      sameSky: studio.scene.background === sky,
      sky: [sky.topColor.getHex(), sky.bottomColor.getHex(), sky.exponent],
      floor: [studio.floor.material.color.getHex(), studio.floor.material.roughness],
      scale: tracer.renderScale,
    }).toEqual({
      key: st.key,
      fill: st.fill,
      env: st.environment,
      background: 1,
      sameSky: true,
      sky: [st.skyTop, st.skyBottom, st.exponent],
      floor: [st.floor, 0.5],
      scale: 0.5,
    });
  });

  it('takes the clear coat off coated presets, keeps the others, and draws front faces without offset', () => {
    const rows = APPEARANCES.map((a) => {
      const m = studioMaterial(a.id);
      return [a.id, m.clearcoat, m.roughness, m.polygonOffset, m.side];
    });
    const expected = APPEARANCES.map((a) => [
      a.id,
      0,
      a.clearcoat ? Math.min(a.roughness, 0.18) : a.roughness,
      false,
      THREE.FrontSide,
    ]);
    expect(rows).toEqual(expected);
    expect(studioMaterial('ceramic').specularIntensity).toBe(1);
    // glass keeps its transmission: the tracer refracts it
    expect([studioMaterial('glass').transmission, studioMaterial('glass').ior]).toEqual([1, 1.5]);
  });

  it('dresses each body in its appearance, unknown ids in the default', () => {
    const studio = new Studio(renderer.asRenderer(), () => tracer);
    studio.setBodies([boxBody([1, 1, 1], [0, 0, 0]), boxBody([1, 1, 1], [2, 0, 0]), boxBody([1, 1, 1], [4, 0, 0])], {
      0: 'gold',
      2: 'nonsense',
    });
    const colors = studio.scene.children
      .filter((o): o is THREE.Mesh => o instanceof THREE.Mesh && o !== studio.floor)
      .map((m) => (m.material as THREE.MeshPhysicalMaterial).color.getHex());
    const hex = (id: string) => new THREE.Color(APPEARANCES.find((a) => a.id === id)!.color).getHex();
    expect(colors).toEqual([hex('gold'), hex('default'), hex('default')]);
  });

  it('hides the floor with the ground off, for the raster and the tracer alike, and shows it again', () => {
    const studio = new Studio(renderer.asRenderer(), () => tracer);
    studio.apply(settings({ ground: false }));
    const m = studio.floor.material;
    expect([m.visible, m.transparent, m.opacity, m.alphaTest > m.opacity]).toEqual([false, true, 0, true]);
    studio.apply(settings({ ground: true }));
    expect([m.visible, m.opacity, m.alphaTest]).toEqual([true, 1, 0]);
  });
});

describe('leaving', () => {
  it('puts the renderer back as the modelling view draws with it', () => {
    handOver.enter(settings());
    expect(renderer.autoClear).toBe(true);
    renderer.toneMapping = THREE.NoToneMapping;
    renderer.setRenderTarget(new THREE.WebGLRenderTarget(4, 4));
    renderer.setClearColor(0xff0000, 1);
    handOver.exit();
    expect({
      autoClear: renderer.autoClear,
      tone: renderer.toneMapping,
      target: renderer.renderTarget,
      clear: [renderer.clearColor.getHex(), renderer.clearAlpha],
      open: handOver.open,
      refining: handOver.refining,
    }).toEqual({
      autoClear: false,
      tone: THREE.ACESFilmicToneMapping,
      target: null,
      clear: [0, 0],
      open: false,
      refining: false,
    });
  });

  it('traces the bodies’ own buffers with a blank tangent, so the tracer derives no tangents', () => {
    const g = new THREE.BufferGeometry();
    g.setAttribute('position', new THREE.BufferAttribute(new Float32Array([0, 0, 0, 1, 0, 0, 0, 1, 0]), 3));
    g.setAttribute('normal', new THREE.BufferAttribute(new Float32Array([0, 0, 1, 0, 0, 1, 0, 0, 1]), 3));
    g.setIndex([0, 1, 2]);
    const studio = new Studio(renderer.asRenderer(), () => tracer);
    studio.setBodies([new THREE.Mesh(g)], {});
    const traced = (studio.scene.children.find((o) => o instanceof THREE.Mesh && o !== studio.floor) as THREE.Mesh)
      .geometry;
    expect([traced.index, traced.getAttribute('position'), traced.getAttribute('normal')]).toEqual([
      g.index,
      g.getAttribute('position'),
      g.getAttribute('normal'),
    ]);
    expect(traced.getAttribute('position')).toBe(g.getAttribute('position'));
    expect([...(traced.getAttribute('tangent').array as Float32Array)]).toEqual(new Array(12).fill(0));
    expect(g.getAttribute('tangent')).toBeUndefined();
    studio.dispose();
  });

  it('frees what it made but its materials and sky, which the next studio takes over and frees in turn', () => {
    const body = boxBody([1, 1, 1], [0, 0, 0]);
    const studio = new Studio(renderer.asRenderer(), () => tracer);
    studio.setBodies([body], { 0: 'glass' });
    studio.apply(settings());
    const freed: string[] = [];
    const watch = (name: string, o: THREE.EventDispatcher<{ dispose: object }>) =>
      o.addEventListener('dispose', () => freed.push(name));
    const bodyMesh = studio.scene.children.find((o) => o instanceof THREE.Mesh && o !== studio.floor) as THREE.Mesh;
    const sky = studio.scene.environment!;
    watch('floor geometry', studio.floor.geometry);
    watch('floor material', studio.floor.material);
    watch('body material', bodyMesh.material as THREE.Material);
    watch('sky', sky);
    watch('body geometry', body.geometry);
    watch('studio geometry', bodyMesh.geometry);
    const studioGeometry = bodyMesh.geometry;
    studio.dispose();
    expect([...freed].sort()).toEqual(['floor geometry', 'studio geometry']);
    expect([tracer.disposed, studio.scene.children.length]).toEqual([true, 0]);
    // the studio geometry gave the body's buffers back before it was freed, so the renderer keeps them
    expect(Object.keys(studioGeometry.attributes)).toEqual(['tangent']);
    expect([studioGeometry.index, Object.keys(body.geometry.attributes).sort()]).toEqual([
      null,
      ['normal', 'position', 'uv'],
    ]);
    expect(body.geometry.index).not.toBeNull();

    // the next studio lit alike takes the sky over as it is, without painting it again
    freed.length = 0;
    const next = new Studio(renderer.asRenderer(), () => tracer);
    next.setBodies([body], {});
    next.apply(settings());
    expect([next.scene.environment, next.scene.background, freed]).toEqual([sky, sky, []]);
    next.dispose();
    expect([...freed].sort()).toEqual(['body material', 'floor material']);

    // of two studios open at once only one can take the sky; the other's goes when both have left
    freed.length = 0;
    const first = new Studio(renderer.asRenderer(), () => tracer);
    const second = new Studio(renderer.asRenderer(), () => tracer);
    expect([first.scene.environment, second.scene.environment === sky]).toEqual([sky, false]);
    watch('second sky', second.scene.environment!);
    first.dispose();
    second.dispose();
    expect(freed).toContain('sky');
    expect(freed).not.toContain('second sky');
  });

  it('stops tracing while the graphics context is lost and starts again with the scene anew once it is back', () => {
    handOver.setBodies([boxBody([1, 1, 1], [0, 0, 0])], {});
    handOver.enter(settings());
    traceTo(2);
    renderer.domElement.dispatchEvent(new Event('webglcontextlost'));
    expect([handOver.frame(camera), handOver.progress()]).toEqual([false, { samples: 0, max: 400, lost: true }]);
    renderer.domElement.dispatchEvent(new Event('webglcontextrestored'));
    const scenes = tracer.count('setScene');
    expect([handOver.refining, handOver.frame(camera), tracer.count('setScene')]).toEqual([true, true, scenes + 1]);
    expect(handOver.progress()).toEqual({ samples: 0, max: 400 });
  });
});
