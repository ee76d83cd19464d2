// Whether a profile kind makes a solid or a surface. Surface output starts a new body from the
// sketch's curves and picks curves; solid output picks profiles again. A loft keeps its sections
// and its pick mode either way.
import { Seg } from '../../widgets/fields/Seg';
import type { Feature } from '../../model/types';
import { setPick, up } from './draft';
import { Group } from './Group';

const OUTPUTS = [
  ['solid', 'Solid'],
  ['surface', 'Surface'],
] as const;

export function OutputSeg({ draft }: { draft: Feature }) {
  const surface = 'surface' in draft && draft.surface === true;
  function choose(output: 'solid' | 'surface') {
    const loft = draft.type === 'loft';
    if (output === 'surface') {
      const curves = 'curves' in draft && draft.curves ? draft.curves : [];
      up(loft ? { surface: true, operation: 'new' } : { surface: true, operation: 'new', curves });
    } else up({ surface: false });
    if (!loft) setPick(output === 'surface' ? 'curves' : 'region');
  }
  return (
    <Group label="Output">
      <Seg value={surface ? 'surface' : 'solid'} options={OUTPUTS} onChange={choose} label="Output" />
    </Group>
  );
}
