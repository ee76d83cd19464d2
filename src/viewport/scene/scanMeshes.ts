// Scan meshes of the mesh environment as the view draws them: each triangle lit by its own normal
// (so a model's sharp edges and a reduced scan's facets show as they are), both sides lit, vertex
// colours when the scan has them, and a glow on the selected one.
import * as THREE from 'three';

export interface ScanMesh {
  id: string;
  /** 3 values per vertex, mm */
  positions: Float32Array;
  /** 3 per triangle; absent means consecutive vertex triples */
  indices?: Uint32Array;
  /** 3 values (0…1) per vertex */
  colors?: Float32Array;
  visible?: boolean;
}

export interface ScanLook {
  color: number;
  roughness: number;
  metalness: number;
  emissive: number;
}

/** The material of a scan mesh, by whether it has colours and whether it is selected. */
export function scanLook(hasColors: boolean, selected: boolean): ScanLook {
  if (hasColors) return { color: 0xffffff, roughness: 0.45, metalness: 0.1, emissive: selected ? 0x1a1440 : 0 };
  return { color: 0xb9b2a4, roughness: 0.75, metalness: 0, emissive: selected ? 0x2a2066 : 0 };
}

/** The drawn object of one visible scan mesh. */
export function makeScanObject(m: ScanMesh, selected: boolean): THREE.Mesh {
  const g = new THREE.BufferGeometry();
  g.setAttribute('position', new THREE.BufferAttribute(m.positions, 3));
  if (m.indices) g.setIndex(new THREE.BufferAttribute(m.indices, 1));
  const hasColors = !!m.colors && m.colors.length === m.positions.length;
  if (hasColors) g.setAttribute('color', new THREE.BufferAttribute(m.colors!, 3));
  g.computeBoundingBox();
  const look = scanLook(hasColors, selected);
  // flat shading takes each triangle's normal in the fragment shader: no normal per vertex is kept,
  // and normals averaged over a welded corner would round a cube's edges into a blob
  const mat = new THREE.MeshStandardMaterial({
    ...look,
    vertexColors: hasColors,
    side: THREE.DoubleSide,
    flatShading: true,
  });
  const mesh = new THREE.Mesh(g, mat);
  mesh.userData.scanId = m.id;
  return mesh;
}
