import { describe, expect, it } from 'vitest';
import * as THREE from 'three';
import { CameraRig } from './camera';
import {
  customUp,
  fitCamera,
  fitSize,
  gridStep,
  orthoZoom,
  perspectiveDistance,
  roundUp125,
  worldPerPixel,
} from './views';

const TAN = Math.tan((17.5 * Math.PI) / 180);

describe('grid step', () => {
  it.each([
    // [mm per pixel, mm per unit, step in mm]
    [0.05, 1, 1],
    [0.1, 1, 2],
    [0.3, 1, 5],
    [0.5, 1, 10],
    [1, 1, 20],
    [0.001, 1, 0.02],
    // inch documents: 0.1, 0.2, 0.5 and 1 inch
    [0.1, 25.4, 2.54],
    [0.3, 25.4, 5.08],
    [0.7, 25.4, 12.7],
    [1.5, 25.4, 25.4],
  ])('%f mm/px in %f mm units steps %f mm', (wpp, unit, step) => {
    expect(gridStep(wpp, unit)).toBeCloseTo(step, 9);
  });

  it('never answers less than the wanted step, and exact series values stay', () => {
    for (const want of [1, 2, 5, 10, 0.2, 3.0000001, 7, 99]) {
      const got = roundUp125(want);
      expect(got).toBeGreaterThanOrEqual(want * (1 - 1e-9));
      expect([1, 2, 5, 10].some((m) => Math.abs(got / 10 ** Math.floor(Math.log10(got)) - m) < 1e-9)).toBe(true);
    }
    expect(roundUp125(5)).toBe(5);
    expect(roundUp125(0)).toBe(1);
  });
});

describe('fitting and the camera types', () => {
  it('fits a box by its diagonal', () => {
    expect(fitSize([0, 0, 0], [30, 40, 0])).toBe(50);
    expect(fitSize([1, 1, 1], [1, 1, 1])).toBe(100);
    expect(fitCamera(50, false, 3)).toEqual({ distance: 1000, zoom: 300 / 62.5 });
    const persp = fitCamera(50, true, 3);
    expect(persp.distance).toBeCloseTo((0.62 * 50) / TAN, 9);
    expect(persp.zoom).toBe(3);
  });

  it('world per pixel agrees between the camera types at the switch distance', () => {
    for (const zoom of [0.5, 1, 4.8]) {
      const d = perspectiveDistance(zoom);
      expect(worldPerPixel(true, d, 1, 600)).toBeCloseTo(worldPerPixel(false, 1000, zoom, 600), 9);
      expect(orthoZoom(d)).toBeCloseTo(zoom, 9);
    }
    expect(worldPerPixel(false, 1000, 1, 300)).toBe(1);
  });

  it('a view along Y looks up the other way', () => {
    expect(customUp([0, 5, 0])).toEqual([0, 0, -1]);
    expect(customUp([0, -1, 0.01])).toEqual([0, 0, 1]);
    expect(customUp([1, 1, 1])).toEqual([0, 1, 0]);
  });

  it('switching camera type keeps the direction and the visible height', () => {
    const rig = new CameraRig();
    rig.setAspect(1.5);
    rig.place({
      target: new THREE.Vector3(10, 0, 0),
      dir: new THREE.Vector3(1, 0.8, 1.2).normalize(),
      distance: 1000,
      zoom: 2,
      up: new THREE.Vector3(0, 1, 0),
    });
    const before = worldPerPixel(false, 1000, 2, 500);
    rig.setPerspective(true);
    const p = rig.pose();
    expect(worldPerPixel(true, p.distance, p.zoom, 500)).toBeCloseTo(before, 9);
    expect(p.dir.toArray().map((v) => +v.toFixed(9))).toEqual(
      new THREE.Vector3(1, 0.8, 1.2)
        .normalize()
        .toArray()
        .map((v) => +v.toFixed(9)),
    );
    rig.setPerspective(false);
    expect(rig.pose().zoom).toBeCloseTo(2, 9);
    expect(rig.pose().distance).toBeCloseTo(1000, 6);
  });

  it('a tween ends exactly at its pose and turns the long way round about up', () => {
    const rig = new CameraRig();
    const up = new THREE.Vector3(0, 1, 0);
    rig.place({ target: new THREE.Vector3(), dir: new THREE.Vector3(0, 0, 1), distance: 1000, zoom: 1, up });
    rig.flyTo(
      { target: new THREE.Vector3(5, 0, 0), dir: new THREE.Vector3(0, 0, -1), distance: 1000, zoom: 3, up },
      true,
      0,
    );
    // the ease-out curve is half way at k = 1 - 0.5^(1/3): a front-to-back flip then looks from the side
    rig.step(280 * (1 - Math.cbrt(0.5)));
    const mid = rig.pose();
    expect(Math.abs(mid.dir.z)).toBeLessThan(1e-6);
    expect(Math.abs(mid.dir.y)).toBeLessThan(1e-9);
    rig.step(280);
    expect(rig.animating).toBe(false);
    const end = rig.pose();
    expect(end.dir.z).toBeCloseTo(-1, 9);
    expect(end.target.x).toBeCloseTo(5, 9);
    expect(end.zoom).toBe(3);
  });
});
