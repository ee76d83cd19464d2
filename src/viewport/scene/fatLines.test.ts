import { describe, expect, it } from 'vitest';
import { fatLines, LineMaterials } from './fatLines';

describe('screen-width line materials', () => {
  it('keeps every live material at the resolution, however many there are', () => {
    const mats = new LineMaterials();
    const all = Array.from({ length: 4500 }, (_, i) => mats.make({ color: 0xff0000, width: 1 + (i % 3) }));
    mats.setResolution(800, 600);
    expect(mats.count).toBe(4500);
    expect(all[0].resolution.toArray()).toEqual([800, 600]);
    expect(all[4499].resolution.toArray()).toEqual([800, 600]);
  });

  it('drops only the disposed ones, and new materials start at the current resolution', () => {
    const mats = new LineMaterials();
    const a = mats.make({ color: 0, width: 2 });
    const b = mats.make({ color: 0, width: 2, dashed: true, opacity: 0.5 });
    a.dispose();
    expect(mats.has(a)).toBe(false);
    expect(mats.has(b)).toBe(true);
    mats.setResolution(300, 200);
    expect(a.resolution.toArray()).toEqual([1, 1]);
    expect(b.resolution.toArray()).toEqual([300, 200]);
    expect(mats.make({ color: 0, width: 1 }).resolution.toArray()).toEqual([300, 200]);
  });

  it('makes a dashed line with distances along its segments', () => {
    const mats = new LineMaterials();
    const line = fatLines([0, 0, 0, 10, 0, 0, 10, 0, 0, 10, 4, 0], mats.make({ color: 0, width: 1, dashed: true }));
    const start = line.geometry.getAttribute('instanceDistanceStart');
    const end = line.geometry.getAttribute('instanceDistanceEnd');
    expect([start.getX(0), end.getX(0), start.getX(1), end.getX(1)]).toEqual([0, 10, 10, 14]);
  });
});
