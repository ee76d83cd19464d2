// The triangle mesh of the mesh environment: float positions (mm), three vertex numbers per
// triangle wound counter-clockwise seen from outside, and optional linear RGB per vertex.

export interface Mesh {
  positions: Float32Array;
  indices: Uint32Array;
  colors?: Float32Array;
}

export type Vec3 = [number, number, number];

export const triangleCount = (m: Mesh): number => Math.floor(m.indices.length / 3);
export const vertexCount = (m: Mesh): number => Math.floor(m.positions.length / 3);
