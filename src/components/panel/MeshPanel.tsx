// The mesh environment's column: the mesh tools with the creation panel above the mesh panel.
export { MeshEnvPanel as MeshPanel } from '../../mesh/ui/MeshEnvPanel';
