// What a pattern or mirror copies: chosen solid features, or a whole body. A feature list never
// empties by unchecking: its last feature stays.
import { SOLID_TYPES, useStore } from '../../model/store';
import type { Feature } from '../../model/types';
import { Seg } from '../../widgets/fields/Seg';
import { BodyPicker } from './BodyPicker';
import { Group } from './Group';

type Source = Extract<Feature, { features: string[]; body: number }>;

const MODES = [
  ['features', 'Features'],
  ['body', 'Whole body'],
] as const;

/** The features before the edited one (all of them for a new feature) that make solids, not suppressed. */
export function patternCandidates(features: readonly Feature[], editId: string | undefined): Feature[] {
  const end = editId === undefined ? features.length : features.findIndex((f) => f.id === editId);
  return features
    .slice(0, end < 0 ? features.length : end)
    .filter((f) => SOLID_TYPES.includes(f.type) && !f.suppressed);
}

export function PatternSource({ draft, onChange }: { draft: Source; onChange(patch: Partial<Source>): void }) {
  const features = useStore((s) => s.features);
  const editId = useStore((s) => s.command?.editId);
  const candidates = patternCandidates(features, editId);
  const mode = draft.features.length ? 'features' : 'body';

  function choose(next: 'features' | 'body') {
    if (next === 'body') onChange({ features: [] });
    else if (mode === 'body') {
      const last = candidates[candidates.length - 1];
      onChange({ features: last ? [last.id] : [] });
    }
  }
  function check(id: string, on: boolean) {
    const list = on ? [...draft.features, id] : draft.features.filter((f) => f !== id);
    if (list.length) onChange({ features: list });
  }

  return (
    <Group label="Pattern">
      <Seg value={mode} options={MODES} onChange={choose} label="Pattern" />
      {mode === 'features' ? (
        <div className="check-list">
          {candidates.map((f) => (
            <label key={f.id} className="check-row">
              <input
                type="checkbox"
                checked={draft.features.includes(f.id)}
                onChange={(e) => check(f.id, e.target.checked)}
              />
              {f.name}
            </label>
          ))}
        </div>
      ) : (
        <BodyPicker value={draft.body} onChange={(body) => onChange({ body })} />
      )}
    </Group>
  );
}
