// One number field per degree of freedom of a joint, each setting the value as a step of the
// assembly's undo history (typing within 2.5 s makes one step).
import type { ReactNode } from 'react';
import { driveJoint } from '../store';
import { DOFS, type Joint } from '../types';
import { Num } from '../ui/dialogs/Num';

export function JointValues({ joint }: { joint: Joint }): ReactNode {
  return (
    <>
      {DOFS[joint.type].map((dof, i) => (
        <Num
          key={dof.name}
          label={dof.name}
          angle={dof.rot}
          value={joint.values[i] ?? 0}
          onChange={(v) =>
            driveJoint(
              joint.id,
              joint.values.map((old, k) => (k === i ? v : old)),
            )
          }
        />
      ))}
    </>
  );
}
