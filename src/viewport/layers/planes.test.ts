import * as THREE from 'three';
import { describe, expect, it } from 'vitest';
import type { V3 } from '../../model/types';
import { PLANE_HOVER_OPACITY, PLANE_OPACITY } from '../scene/planes';
import { PlaneLayer } from './planes';

const work = (id: string, z: number) => ({
  id,
  plane: { origin: [0, 0, z] as V3, xDir: [1, 0, 0] as V3, normal: [0, 0, 1] as V3 },
});
const opacity = (m: THREE.Mesh) => (m.material as THREE.MeshBasicMaterial).opacity;

describe('the planes layer', () => {
  it('offers the pick only the planes that show', () => {
    const layer = new PlaneLayer(() => {});
    layer.buildOrigin();
    layer.setWork([work('w1', 10), work('w2', 20)], new THREE.Box3());
    const names = () => layer.objects().map((p) => p.name);
    expect(names()).toEqual(['w1', 'w2']);
    layer.originG.visible = true;
    expect(names()).toEqual(['XY', 'XZ', 'YZ', 'w1', 'w2']);
    layer.workG.visible = false;
    expect(names()).toEqual(['XY', 'XZ', 'YZ']);
  });

  it('keeps the hovered plane raised when the planes are drawn again', () => {
    let requests = 0;
    const layer = new PlaneLayer(() => requests++);
    layer.buildOrigin();
    layer.setWork([work('w1', 10), work('w2', 20)], new THREE.Box3());
    layer.hover('w2');
    // the bodies changed: the work planes are sized again; the palette changed: all drawn again
    layer.setWork(layer.workInputs, new THREE.Box3(new THREE.Vector3(), new THREE.Vector3(100, 100, 100)));
    layer.buildOrigin();
    layer.originG.visible = true;
    const raised = layer
      .objects()
      .filter((p) => opacity(p.mesh) === PLANE_HOVER_OPACITY)
      .map((p) => p.name);
    expect(raised).toEqual(['w2']);
    layer.hover(null);
    expect(layer.objects().every((p) => opacity(p.mesh) === PLANE_OPACITY)).toBe(true);
    expect(requests).toBe(4);
  });
});
