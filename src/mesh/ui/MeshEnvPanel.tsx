// The right column in the mesh environment while no command runs: the mesh tools, the creation
// panel above the mesh panel.
import { selectedEntry, useMesh } from '../store';
import { useStore } from '../../model/store';
import { CreateMeshPanel } from './CreateMeshPanel';
import { MeshPanel } from './MeshPanel';
import { MeshTools } from './MeshTools';
import './mesh.css';

export function MeshEnvPanel() {
  const shown = useStore((s) => s.env === 'mesh' && s.command === null);
  const hasSelection = useMesh((s) => !!selectedEntry(s));
  if (!shown) return null;
  return (
    <div className="mesh-env" data-testid="mesh-env">
      <MeshTools hasSelection={hasSelection} />
      <CreateMeshPanel />
      <MeshPanel />
    </div>
  );
}
