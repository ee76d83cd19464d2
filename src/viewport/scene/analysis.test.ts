import * as THREE from 'three';
import { describe, expect, it } from 'vitest';
import { AnalysisMaterials, curvatureValues, draftLimit } from './analysis';

describe('analysis colours', () => {
  it('never uses less than 0.1° of draft', () => {
    expect(draftLimit(0)).toBeCloseTo(Math.sin((0.1 * Math.PI) / 180), 12);
    expect(draftLimit(1)).toBeCloseTo(Math.sin(Math.PI / 180), 12);
  });

  it('reads a flat patch as 0 and a tight bend as 1', () => {
    // two triangles of a flat square, then the same square folded sharply along its diagonal
    const positions = [0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0];
    const flat = [0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1];
    const indices = [0, 1, 2, 0, 2, 3];
    expect(Array.from(curvatureValues(positions, flat, indices))).toEqual([0, 0, 0, 0]);
    const bent = [0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0];
    const t = curvatureValues(positions, bent, indices);
    expect(t[1]).toBe(1);
    expect(t[0]).toBeGreaterThan(0);
  });

  it('skips edges shorter than 1e-9', () => {
    const t = curvatureValues([0, 0, 0, 0, 0, 0, 1, 0, 0], [0, 0, 1, 1, 0, 0, 0, 0, 1], [0, 1, 2]);
    // the degenerate edge 0-1 adds nothing; 1-2 (|Δn| √2 over 1) saturates vertex 1
    expect(Array.from(t)).toEqual([0, 1, 1]);
  });

  it('cuts the section at the box centre plus the offset, keeping x below', () => {
    const a = new AnalysisMaterials();
    a.setSection(new THREE.Box3(new THREE.Vector3(10, 0, 0), new THREE.Vector3(30, 5, 5)), 0);
    expect(a.sectionPlane.distanceToPoint(new THREE.Vector3(19, 0, 0))).toBeGreaterThan(0);
    expect(a.sectionPlane.distanceToPoint(new THREE.Vector3(21, 0, 0))).toBeLessThan(0);
    a.setSection(new THREE.Box3(new THREE.Vector3(10, 0, 0), new THREE.Vector3(30, 5, 5)), -5);
    expect(a.sectionPlane.distanceToPoint(new THREE.Vector3(16, 0, 0))).toBeLessThan(0);
  });
});
