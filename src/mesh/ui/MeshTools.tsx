// The mesh environment's actions as a row of icon buttons at the top of its panel.
import { MESH_ACTIONS } from '../userActions';
import { ActionButton } from '../../widgets/ActionButton';

export function MeshTools({ hasSelection }: { hasSelection: boolean }) {
  return (
    <div className="mesh-row" role="toolbar" aria-label="Mesh tools">
      {MESH_ACTIONS.filter((a) => a.id.startsWith('mesh.')).map((a) => (
        <ActionButton
          key={a.id}
          id={a.id}
          name={a.label}
          icon={a.icon}
          // import and leaving need no mesh; everything else works on the selected one
          disabled={!hasSelection && a.id !== 'mesh.import' && a.id !== 'mesh.finish'}
        />
      ))}
    </div>
  );
}
