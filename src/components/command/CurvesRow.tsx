// The sketch curves a surface is made from: those clicked, or all of the sketch when none are.
import type { Feature } from '../../model/types';
import { counted, setPick, up, usePick } from './draft';
import { PickRow } from './PickRow';

export function CurvesRow({ draft }: { draft: Feature }) {
  const pick = usePick();
  const curves = 'curves' in draft ? (draft.curves ?? []) : [];
  const sketch = 'sketch' in draft && typeof draft.sketch === 'string' && draft.sketch !== '';
  const text = curves.length
    ? counted(curves.length, 'curve')
    : sketch
      ? 'all curves of the sketch'
      : 'click sketch curves';
  return (
    <PickRow
      label="Curves"
      count={curves.length || (sketch ? 1 : 0)}
      active={pick === 'curves'}
      text={text}
      onActivate={() => setPick('curves')}
      onClear={() => up({ curves: [] })}
    />
  );
}
