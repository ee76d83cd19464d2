// The mesh store as it is at start-up, for the tests that fill it: no meshes, no history, no fit
// waiting, nothing busy and the default parameters.
import { DEFAULT_MESH_PARAMS, useMesh } from '../store';

export function resetMeshStore(): void {
  useMesh.setState({
    meshes: [],
    selected: null,
    past: [],
    future: [],
    fit: null,
    busy: null,
    params: { ...DEFAULT_MESH_PARAMS },
  });
}
