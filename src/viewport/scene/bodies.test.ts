import { describe, expect, it } from 'vitest';
import type { BodyMesh } from '../../model/report';
import { VISUAL_STYLES } from '../../model/options';
import { bodyGeometry, edgeSegments, hasZeroNormal } from './bodies';
import { DoubleSide, type MeshStandardMaterial } from 'three';
import { rendererLabel } from './info';
import { makeScanObject, scanLook } from './scanMeshes';
import { STYLE_LOOK } from './styles';

/** One triangle in the XY plane, wound counter-clockwise seen from +Z. */
function triangle(normals: number[]): BodyMesh {
  return {
    positions: new Float32Array([0, 0, 0, 10, 0, 0, 0, 10, 0]),
    normals: new Float32Array(normals),
    indices: new Uint32Array([0, 1, 2]),
    triFace: new Uint32Array([0]),
    faces: [],
    edges: [new Float32Array([0, 0, 0, 10, 0, 0, 0, 10, 0]), new Float32Array([0, 10, 0, 0, 0, 0])],
  };
}

describe('body geometry', () => {
  it("keeps the reply's normals when they are all set, without copying them", () => {
    const data = triangle([0, 0, 1, 0, 0, 1, 0, 0, 1]);
    const g = bodyGeometry(data);
    expect(g.getAttribute('normal').array).toBe(data.normals);
    expect(g.getAttribute('position').array).toBe(data.positions);
  });

  it('computes the normals from the triangles when one is zero', () => {
    const data = triangle([0, 0, 1, 0, 0, 0, 0, 0, 1]);
    expect(hasZeroNormal(data.normals)).toBe(true);
    const n = Array.from(bodyGeometry(data).getAttribute('normal').array);
    expect(n.map((v) => Math.round(v))).toEqual([0, 0, 1, 0, 0, 1, 0, 0, 1]);
  });

  it('cuts edge polylines into segments that know their edge', () => {
    const { points, segEdge } = edgeSegments(triangle([]).edges);
    expect(Array.from(segEdge)).toEqual([0, 0, 1]);
    expect(Array.from(points.subarray(6, 12))).toEqual([10, 0, 0, 0, 10, 0]);
    expect(edgeSegments([new Float32Array([1, 2, 3])]).points.length).toBe(0);
  });
});

describe('visual styles', () => {
  it('every style of the view settings has a look, and only those', () => {
    expect(Object.keys(STYLE_LOOK).sort()).toEqual(VISUAL_STYLES.map((s) => s[0]).sort());
  });

  it.each([
    ['shaded', 'shaded', false, false],
    ['shadedHidden', 'shaded', true, true],
    ['shadedEdges', 'shaded', true, false],
    ['wireframe', 'none', true, false],
    ['wireHidden', 'depth', true, true],
    ['wireVisible', 'depth', true, false],
  ] as const)('%s draws faces %s, edges %s, hidden edges %s', (style, faces, edges, hidden) => {
    expect(STYLE_LOOK[style]).toMatchObject({ faces, edges, hiddenEdges: hidden });
  });
});

describe('graphics label', () => {
  it.each([
    [
      'ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)',
      'Vulkan · Google · Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE))',
    ],
    ['Mesa Intel(R) UHD Graphics 620 (KBL GT2)', 'WebGL2 · Mesa Intel(R) UHD Graphics 620 (KBL GT2'],
    ['ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 OpenGL 4.5)', 'OpenGL · NVIDIA · NVIDIA GeForce RTX 3060 OpenGL 4.5'],
    [null, 'WebGL2'],
  ])('%s', (text, label) => {
    expect(rendererLabel(text)).toBe(label);
  });
});

describe('scan meshes', () => {
  it.each([
    [true, false, { roughness: 0.45, metalness: 0.1, emissive: 0 }],
    [true, true, { roughness: 0.45, metalness: 0.1, emissive: 0x1a1440 }],
    [false, false, { color: 0xb9b2a4, roughness: 0.75, metalness: 0, emissive: 0 }],
    [false, true, { color: 0xb9b2a4, roughness: 0.75, metalness: 0, emissive: 0x2a2066 }],
  ])('colours %s, selected %s', (colors, selected, look) => {
    expect(scanLook(colors, selected)).toMatchObject(look);
  });

  it('lights both sides by the normal of each triangle, and keeps colours only when there is one per vertex', () => {
    const positions = new Float32Array([0, 0, 0, 10, 0, 0, 0, 10, 0]);
    const coloured = makeScanObject({ id: 'a', positions, colors: new Float32Array(9).fill(0.5) }, false);
    expect((coloured.material as MeshStandardMaterial).flatShading).toBe(true);
    expect(coloured.geometry.getAttribute('normal')).toBeUndefined();
    expect((coloured.material as MeshStandardMaterial).vertexColors).toBe(true);
    expect((coloured.material as MeshStandardMaterial).side).toBe(DoubleSide);
    const short = makeScanObject({ id: 'b', positions, colors: new Float32Array(3) }, true);
    expect((short.material as MeshStandardMaterial).vertexColors).toBe(false);
    expect((short.material as MeshStandardMaterial).emissive.getHex()).toBe(0x2a2066);
  });
});
