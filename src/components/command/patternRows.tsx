// The rows of the kinds that copy features or bodies: mirror and the rectangular, circular and
// sketch-driven patterns.
import { useStore } from '../../model/store';
import type {
  MirrorFeature,
  PatternCircFeature,
  PatternRectFeature,
  PatternSketchFeature,
  V3,
} from '../../model/types';
import { ORIGIN_PLANES } from '../../model/types';
import { dot } from '../../model/vec';
import { NumField } from '../../widgets/fields/NumField';
import { Toggle } from '../../widgets/fields/Toggle';
import { AxisPicker } from './AxisPicker';
import { whole } from './clamps';
import { up } from './draft';
import { ButtonRow, Group, Hint } from './Group';
import { PatternSource } from './PatternSource';
import { ModePickRow } from './PickRow';
import { SelectField } from './SelectField';
import { pointSketches } from './sketchLookup';

const MIRROR_PLANES = ['YZ', 'XZ', 'XY'] as const;

const atOrigin = (p: V3) => p[0] === 0 && p[1] === 0 && p[2] === 0;

export function MirrorRows({ draft }: { draft: MirrorFeature }) {
  const items = MIRROR_PLANES.map((name) => {
    const n = ORIGIN_PLANES[name].normal;
    return {
      label: name,
      on: atOrigin(draft.origin) && Math.abs(dot(draft.normal, n)) > 0.999,
      onClick: () => up({ origin: [0, 0, 0], normal: [n[0], n[1], n[2]] }),
    };
  });
  return (
    <>
      <PatternSource draft={draft} onChange={up} />
      <Group label="Mirror plane">
        <ButtonRow items={items} />
      </Group>
      <Hint>…or click a planar face</Hint>
      {draft.features.length === 0 && (
        <Toggle label="Merge with original" value={draft.merge} onChange={(merge) => up({ merge })} />
      )}
    </>
  );
}

export function PatternRectRows({ draft }: { draft: PatternRectFeature }) {
  return (
    <>
      <PatternSource draft={draft} onChange={up} />
      <AxisPicker label="Direction 1" value={draft.dir1} onChange={(dir1) => up({ dir1 })} />
      <NumField label="Count" unit="×" value={draft.count1} min={1} onChange={(v) => up({ count1: whole(v) })} />
      <NumField label="Spacing" value={draft.spacing1} onChange={(spacing1) => up({ spacing1 })} />
      <AxisPicker label="Direction 2" value={draft.dir2} onChange={(dir2) => up({ dir2 })} />
      <NumField label="Count" unit="×" value={draft.count2} min={1} onChange={(v) => up({ count2: whole(v) })} />
      <NumField label="Spacing" value={draft.spacing2} onChange={(spacing2) => up({ spacing2 })} />
    </>
  );
}

export function PatternCircRows({ draft }: { draft: PatternCircFeature }) {
  const picked = draft.origin.some((c) => Math.abs(c) > 1e-9);
  return (
    <>
      <PatternSource draft={draft} onChange={up} />
      <ModePickRow
        label="Axis"
        mode="axisRef"
        count={1}
        text={picked ? 'picked' : 'click the centre bore, an edge or a face'}
      />
      <AxisPicker
        label="Or X / Y / Z through origin"
        value={draft.axis}
        onChange={(axis) => up({ axis, origin: [0, 0, 0] })}
      />
      <NumField label="Count" unit="×" value={draft.count} min={1} onChange={(v) => up({ count: whole(v) })} />
      <NumField label="Angle" unit="°" value={draft.angle} onChange={(angle) => up({ angle })} />
    </>
  );
}

export function PatternSketchRows({ draft }: { draft: PatternSketchFeature }) {
  const features = useStore((s) => s.features);
  const sketches = pointSketches(features, 2);
  return (
    <>
      <PatternSource draft={draft} onChange={up} />
      <SelectField
        label="Point sketch"
        value={draft.sketch}
        options={[['', '–'], ...sketches.map((f) => [f.id, f.name] as const)]}
        onChange={(sketch) => up({ sketch })}
      />
      <Hint>The first sketch point is the base; copies go to every other point.</Hint>
    </>
  );
}
