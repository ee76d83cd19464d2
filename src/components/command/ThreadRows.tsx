// The rows of a cosmetic or modelled thread on a picked cylinder.
import { seriesKey, designation, type ThreadSpec } from '../../model/threads';
import { threadClasses } from '../../model/threads';
import type { ThreadFeature } from '../../model/types';
import { NumField } from '../../widgets/fields/NumField';
import { Toggle } from '../../widgets/fields/Toggle';
import { up } from './draft';
import { Hint } from './Group';
import { ModePickRow } from './PickRow';
import { specOf, threadChoiceOf } from './threadChoice';
import { ThreadFields } from './ThreadFields';

export function ThreadRows({ draft }: { draft: ThreadFeature }) {
  const choice = threadChoiceOf(draft);
  const picked = draft.radius > 0;
  function choose(t: ThreadSpec, cls: string) {
    up({
      standard: t.standard,
      size: t.size,
      series: seriesKey(t),
      cls,
      pitch: t.pitch,
      designation: designation(t, cls),
    });
  }
  function setExternal(external: boolean) {
    const t = specOf(choice);
    const cls = threadClasses(t.standard, external)[0];
    up({ external, standard: t.standard, size: t.size, series: seriesKey(t), cls, designation: designation(t, cls) });
  }
  return (
    <>
      <ModePickRow
        label="Face"
        mode="cylinder"
        count={picked ? 1 : 0}
        text={picked ? `${draft.designation} · ${draft.external ? 'external' : 'internal'}` : 'pick a cylinder'}
      />
      <ThreadFields value={choice} external={draft.external} onChange={choose} />
      <NumField label="Length" value={draft.length} min={0.1} onChange={(length) => up({ length })} />
      <Toggle label="External thread (shaft)" value={draft.external} onChange={setExternal} />
      <Toggle label="Modeled (real helix, slower)" value={draft.modeled} onChange={(modeled) => up({ modeled })} />
      <Hint>Cosmetic threads show on the model and as thread notes on drawings.</Hint>
    </>
  );
}
