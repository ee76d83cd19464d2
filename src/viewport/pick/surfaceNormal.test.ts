import * as THREE from 'three';
import { describe, expect, it } from 'vitest';
import { surfaceNormalAt } from './surfaceNormal';

/** One triangle in the z = 0 plane whose corners carry the given normals, placed by `matrix`. */
function triangle(normals: number[] | null, matrix = new THREE.Matrix4()): THREE.Mesh {
  const g = new THREE.BufferGeometry();
  g.setAttribute('position', new THREE.Float32BufferAttribute([0, 0, 0, 10, 0, 0, 0, 10, 0], 3));
  if (normals) g.setAttribute('normal', new THREE.Float32BufferAttribute(normals, 3));
  g.setIndex([0, 1, 2]);
  const mesh = new THREE.Mesh(g);
  mesh.applyMatrix4(matrix);
  mesh.updateMatrixWorld(true);
  return mesh;
}

const close = (got: number[] | null, want: number[]) => {
  expect(got).not.toBeNull();
  const n = new THREE.Vector3(...want).normalize();
  got!.forEach((v, i) => expect(v).toBeCloseTo(n.getComponent(i), 6));
};

describe('surfaceNormalAt', () => {
  // corner normals leaning out along x and y, as on a dome
  const dome = [0, 0, 1, 0.6, 0, 0.8, 0, 0.6, 0.8];

  it.each<[string, number[] | null, THREE.Vector3, number[]]>([
    ['at a corner, that corner normal', dome, new THREE.Vector3(10, 0, 0), [0.6, 0, 0.8]],
    ['between corners, their blend by where the point lies', dome, new THREE.Vector3(5, 0, 0), [0.3, 0, 0.9]],
    ['without corner normals, the triangle normal', null, new THREE.Vector3(2, 2, 0), [0, 0, 1]],
    ['with zero corner normals, the triangle normal', Array(9).fill(0), new THREE.Vector3(2, 2, 0), [0, 0, 1]],
  ])('%s', (_name, normals, point, want) => close(surfaceNormalAt(triangle(normals), 0, point), want));

  it('turns with the body: a mesh turned a quarter about x answers in world space', () => {
    const turn = new THREE.Matrix4().makeRotationX(Math.PI / 2);
    const mesh = triangle(dome, turn);
    const world = new THREE.Vector3(10, 0, 0).applyMatrix4(turn);
    close(surfaceNormalAt(mesh, 0, world), [0.6, -0.8, 0]);
  });
});
