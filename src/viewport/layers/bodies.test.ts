import * as THREE from 'three';
import { describe, expect, it } from 'vitest';
import type { VisualStyle } from '../../model/options';
import type { BodyMesh } from '../../model/report';
import { BodyLayer } from './bodies';

/** A flat square of `size` mm at height z as a rebuild reply's body, with its four edges. */
function square(size: number, z = 0): BodyMesh {
  const p = [0, 0, z, size, 0, z, size, size, z, 0, size, z];
  return {
    positions: new Float32Array(p),
    normals: new Float32Array([0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1]),
    indices: new Uint32Array([0, 1, 2, 0, 2, 3]),
    triFace: new Uint32Array([0, 0]),
    faces: [],
    edges: [new Float32Array([...p, 0, 0, z])],
  };
}

function layer() {
  const renderer = { localClippingEnabled: false } as THREE.WebGLRenderer;
  const box = () => {
    const b = new THREE.Box3();
    bodies.addBounds(b);
    return b;
  };
  const bodies = new BodyLayer(renderer, box, () => {});
  bodies.set([square(10), square(20, 5)]);
  bodies.applyStyle();
  return { bodies, renderer };
}

/** Which of faces, edges and hidden edges of each body show. */
const shown = (bodies: BodyLayer) => bodies.drawn.map((b) => [b.mesh.visible, b.edges.visible, b.hidden.visible]);
const faceMaterial = (bodies: BodyLayer, i: number) => bodies.drawn[i].mesh.material as THREE.Material;

describe('the bodies layer', () => {
  it.each<[VisualStyle, boolean[]]>([
    ['shaded', [true, false, false]],
    ['shadedEdges', [true, true, false]],
    ['shadedHidden', [true, true, true]],
    ['wireframe', [false, true, false]],
    ['wireHidden', [true, true, true]],
  ])('%s shows faces, edges, hidden edges as %o, and nothing of a hidden body', (style, parts) => {
    const { bodies } = layer();
    bodies.setStyle(style);
    bodies.setHidden([1]);
    expect(shown(bodies)).toEqual([parts, [false, false, false]]);
  });

  it('draws the faces of the wire styles into the depth only, so that edges behind them hide', () => {
    const { bodies } = layer();
    bodies.setStyle('wireVisible');
    bodies.applyStyle();
    const m = faceMaterial(bodies, 0);
    expect(m.colorWrite).toBe(false);
    expect(m).toBe(faceMaterial(bodies, 1));
  });

  it('cuts the bodies across their box in the section view and stops when it ends', () => {
    const { bodies, renderer } = layer();
    bodies.setAnalysis('section', 0.5);
    expect(renderer.localClippingEnabled).toBe(true);
    const face = faceMaterial(bodies, 0);
    const edge = bodies.drawn[0].edges.material as THREE.Material;
    expect(face.clippingPlanes).toHaveLength(1);
    expect(edge.clippingPlanes![0]).toBe(face.clippingPlanes![0]);
    // the plane passes through the box of both bodies
    const box = new THREE.Box3();
    bodies.addBounds(box);
    expect(box.containsPoint(face.clippingPlanes![0].coplanarPoint(new THREE.Vector3()))).toBe(true);

    bodies.setAnalysis(null, 0);
    expect(renderer.localClippingEnabled).toBe(false);
    expect(faceMaterial(bodies, 0).clippingPlanes ?? []).toHaveLength(0);
    expect(edge.clippingPlanes).toBeNull();
  });

  it('draws the solids see-through while ghosted, unless an analysis view takes the faces', () => {
    const { bodies } = layer();
    const plain = faceMaterial(bodies, 0);
    bodies.setGhost(true);
    expect(faceMaterial(bodies, 0).transparent).toBe(true);
    expect(faceMaterial(bodies, 0)).not.toBe(plain);
    bodies.setAnalysis('zebra', 0);
    expect(faceMaterial(bodies, 0)).toBe(faceMaterial(bodies, 1));
    expect(faceMaterial(bodies, 0).transparent).toBe(false);
    bodies.setAnalysis(null, 0);
    bodies.setGhost(false);
    expect(faceMaterial(bodies, 0)).toBe(plain);
  });

  it('moves each body rigidly while a drive runs and puts it back at rest', () => {
    const { bodies } = layer();
    const moved = new THREE.Matrix4().makeTranslation(5, 0, 0);
    bodies.setTransforms([moved, null]);
    expect(bodies.transforms()).toEqual([moved.toArray(), new THREE.Matrix4().toArray()]);
    expect(bodies.drawn[0].edges.matrix.equals(moved)).toBe(true);
    bodies.setTransforms(null);
    expect(bodies.transforms()).toEqual([new THREE.Matrix4().toArray(), new THREE.Matrix4().toArray()]);
  });
});
