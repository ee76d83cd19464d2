// The part browser's title while a component of the assembly is edited in place: the component's
// name, in place of "Model".
import { useAsm, type AsmState } from '../store';

/** The name of the component edited in place, or null when none is (or it is not found). */
export function editedComponentName(s: Pick<AsmState, 'doc' | 'editing'>): string | null {
  const comp = s.doc?.occurrences.find((o) => o.id === s.editing)?.comp;
  return (comp ? s.doc?.components.find((c) => c.id === comp)?.name : undefined) ?? null;
}

export function EditedTitle() {
  return useAsm(editedComponentName);
}
