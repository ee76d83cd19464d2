import * as THREE from 'three';
import { describe, expect, it } from 'vitest';
import { buildOriginPlanes, buildWorkPlanes, hoverPlanes, workSquare } from './planes';

const opacity = (m: THREE.Mesh) => (m.material as THREE.MeshBasicMaterial).opacity;

describe('origin and work planes', () => {
  it('draws each origin plane as a 60 mm square in the quadrant of its positive axes', () => {
    const { planes } = buildOriginPlanes();
    const boxes = Object.fromEntries(
      planes.map((p) => [
        p.name,
        p.mesh.geometry.boundingBox!.min.toArray().concat(p.mesh.geometry.boundingBox!.max.toArray()),
      ]),
    );
    expect(boxes).toEqual({
      XY: [0, 0, 0, 60, 60, 0],
      XZ: [0, 0, 0, 60, 0, 60],
      YZ: [0, 0, 0, 0, 60, 60],
    });
    expect(planes.find((p) => p.name === 'YZ')!.plane.xDir).toEqual([0, 0, -1]);
  });

  it('sizes a work plane on the bodies and centres it where their centre projects', () => {
    const box = new THREE.Box3(new THREE.Vector3(0, 0, 0), new THREE.Vector3(100, 20, 40));
    const plane = {
      origin: [0, 0, 70] as [number, number, number],
      xDir: [1, 0, 0] as [number, number, number],
      normal: [0, 0, 1] as [number, number, number],
    };
    const { side, centre } = workSquare(plane, box);
    expect(side).toBeCloseTo(0.6 * Math.hypot(100, 20, 40));
    expect(centre).toEqual([50, 10]);
    expect(workSquare(plane, new THREE.Box3())).toEqual({ side: 60, centre: [0, 0] });
    const small = new THREE.Box3(new THREE.Vector3(0, 0, 0), new THREE.Vector3(1, 1, 1));
    expect(workSquare(plane, small).side).toBe(30);
  });

  it('keeps each work plane with its feature, placed on its plane, and raises only the hovered one', () => {
    const { planes: origin } = buildOriginPlanes();
    const { planes: work } = buildWorkPlanes(
      [{ id: 'wp1', plane: { origin: [0, 0, 70], xDir: [1, 0, 0], normal: [0, 0, 1] }, selected: true }],
      new THREE.Box3(),
    );
    expect(work.map((w) => [w.name, w.work])).toEqual([['wp1', 'wp1']]);
    const corner = new THREE.Vector3().fromBufferAttribute(
      work[0].mesh.geometry.getAttribute('position') as THREE.BufferAttribute,
      0,
    );
    expect(corner.applyMatrix4(work[0].mesh.matrixWorld).toArray()).toEqual([-30, -30, 70]);
    const all = [...origin, ...work];
    hoverPlanes(all, 'wp1');
    expect(all.map((p) => opacity(p.mesh))).toEqual([0.12, 0.12, 0.12, 0.35]);
    hoverPlanes(all, 'XZ');
    expect(all.map((p) => opacity(p.mesh))).toEqual([0.12, 0.35, 0.12, 0.12]);
    hoverPlanes(all, null);
    expect(all.every((p) => opacity(p.mesh) === 0.12)).toBe(true);
  });
});
