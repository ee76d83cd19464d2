// The browser's "Mesh Bodies" folder: every mesh with its eye button; a click selects it.
import { useState } from 'react';
import { useMesh } from '../store';
import { useStore } from '../../model/store';
import { EyeButton, FolderHeader, TreeRow } from '../../components/BrowserParts';

export function MeshBodiesFolder() {
  const [open, setOpen] = useState(true);
  const meshes = useMesh((s) => s.meshes);
  const selected = useMesh((s) => s.selected);
  if (meshes.length === 0) return null;
  return (
    <>
      <FolderHeader title="Mesh Bodies" icon="mesh" open={open} onToggle={() => setOpen(!open)} />
      {open
        ? meshes.map((m) => (
            <TreeRow
              key={m.id}
              icon="mesh"
              name={m.name}
              title={`${(m.mesh.indices.length / 3).toLocaleString()} triangles`}
              className={
                [m.id === selected ? 'is-selected' : '', m.visible ? '' : 'is-rolledBack'].join(' ').trim() || undefined
              }
              data={{ mesh: m.id }}
              onClick={() => useMesh.getState().select(m.id)}
            >
              <EyeButton
                shown={m.visible}
                title={m.visible ? 'Hide' : 'Show'}
                onClick={() => {
                  useMesh.getState().setVisible(m.id, !m.visible);
                  useStore.getState().markUnsaved();
                }}
              />
            </TreeRow>
          ))
        : null}
    </>
  );
}
