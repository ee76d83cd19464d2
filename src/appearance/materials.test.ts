// The materials made from appearance presets, built without a renderer: the clear shell the
// modelling view draws for see-through presets, the full material otherwise, and the depth offset
// every material carries.
import { Color, DoubleSide } from 'three';
import { describe, expect, it } from 'vitest';
import { appearance } from './appearances';
import { makeMaterial } from './materials';

const pick = (id: string, realtime: boolean) => {
  const m = makeMaterial(appearance(id), realtime);
  return {
    metalness: m.metalness,
    roughness: m.roughness,
    clearcoat: m.clearcoat,
    clearcoatRoughness: m.clearcoatRoughness,
    transmission: m.transmission,
    ior: m.ior,
    thickness: m.thickness,
    transparent: m.transparent,
    opacity: m.opacity,
    depthWrite: m.depthWrite,
  };
};

describe('makeMaterial', () => {
  it.each<[string, boolean, ReturnType<typeof pick>]>([
    [
      'glass',
      true,
      {
        metalness: 0,
        roughness: 0.08,
        clearcoat: 1,
        clearcoatRoughness: 0.05,
        transmission: 0,
        ior: 1.5,
        thickness: 0,
        transparent: true,
        opacity: 0.16,
        depthWrite: false,
      },
    ],
    [
      'acrylic',
      false,
      {
        metalness: 0,
        roughness: 0.03,
        clearcoat: 0,
        clearcoatRoughness: 0.1,
        transmission: 1,
        ior: 1.49,
        thickness: 2,
        transparent: true,
        opacity: 1,
        depthWrite: true,
      },
    ],
    [
      'brass',
      true,
      {
        metalness: 1,
        roughness: 0.22,
        clearcoat: 0,
        clearcoatRoughness: 0.1,
        transmission: 0,
        ior: 1.5,
        thickness: 0,
        transparent: false,
        opacity: 1,
        depthWrite: true,
      },
    ],
    [
      'plasticViolet',
      false,
      {
        metalness: 0,
        roughness: 0.3,
        clearcoat: 0.5,
        clearcoatRoughness: 0.1,
        transmission: 0,
        ior: 1.5,
        thickness: 0,
        transparent: false,
        opacity: 1,
        depthWrite: true,
      },
    ],
  ])('%s (realtime %s)', (id, realtime, expected) => {
    const got = pick(id, realtime);
    for (const [k, v] of Object.entries(expected)) {
      const value = got[k as keyof typeof got];
      if (typeof v === 'number') expect(value, k).toBeCloseTo(v, 6);
      else expect(value, k).toBe(v);
    }
  });

  it.each(['default', 'glass', 'chrome', 'ceramic'])('%s: its sRGB colour, both sides, pushed back in depth', (id) => {
    for (const realtime of [true, false]) {
      const m = makeMaterial(appearance(id), realtime);
      expect(m.color.getHex()).toBe(new Color(appearance(id).color).getHex());
      expect(m.side).toBe(DoubleSide);
      expect([m.polygonOffset, m.polygonOffsetFactor, m.polygonOffsetUnits]).toEqual([true, 1, 1]);
    }
  });

  it('converts the sRGB colour into the linear working space', () => {
    const m = makeMaterial(appearance('brass'), false);
    // 0xe0 in sRGB is about 0.745 in linear light
    expect(m.color.r).toBeCloseTo(0.745, 2);
  });
});
