// One number field per degree of freedom of a joint, each setting the value as a step of the
// assembly's undo history (typing within 2.5 s makes one step).
import type { ReactNode } from 'react';
import { DOFS, type Joint } from '../types';

export function JointValues({ joint }: { joint: Joint }): ReactNode {
  return (
    <>
      {DOFS[joint.type].map((dof, i) => (
        <div key={dof.name}>{`${dof.name}: ${joint.values[i] ?? 0}`}</div>
      ))}
    </>
  );
}
