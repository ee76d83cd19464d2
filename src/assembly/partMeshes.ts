// The meshes a component's kernel document carries: those its part keeps in the assembly file,
// not the mesh store's (which belong to the open document), so that a component whose features
// turn a mesh into a solid rebuilds from its own mesh.
import type { MeshProvider, MeshRecord } from '../kernel/api';
import type { MeshBody } from '../model/types';
import { loadMeshes } from '../mesh/serialize';
import type { AsmComponent } from './types';

const decoded = new WeakMap<readonly unknown[], MeshRecord[]>();

/** The component's meshes as the kernel document takes them; a list that does not read gives none. */
function records(list: readonly unknown[]): MeshRecord[] {
  let out = decoded.get(list);
  if (!out) {
    const r = loadMeshes(list as readonly MeshBody[]);
    out = r.ok ? r.meshes.map((m) => ({ id: m.id, positions: m.mesh.positions, indices: m.mesh.indices })) : [];
    decoded.set(list, out);
  }
  return out;
}

/** Answers the asked meshes from the component's own, each once, in the order the part keeps them. */
export function componentMeshes(comp: AsmComponent): MeshProvider {
  return (ids) => {
    const list = comp.part.meshes;
    return list?.length ? records(list).filter((m) => ids.includes(m.id)) : [];
  };
}
