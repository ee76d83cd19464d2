// The rows of a hole: where its centres come from, its body, its form (plain, counterbored or
// countersunk), its thread when tapped, its depth, and the screw presets of an untapped hole.
import { useStore } from '../../model/store';
import { useUnits } from '../../model/store/selectors';
import { defaultStandard, findThread, tapData, threadClasses, type ThreadSpec } from '../../model/threads';
import type { HoleFeature } from '../../model/types';
import { NumField } from '../../widgets/fields/NumField';
import { Seg } from '../../widgets/fields/Seg';
import { Toggle } from '../../widgets/fields/Toggle';
import { BodyPicker } from './BodyPicker';
import { up } from './draft';
import { Group, Hint } from './Group';
import { holePresets } from './holePresets';
import { FixedPickRow } from './PickRow';
import { SelectField } from './SelectField';
import { pointSketches } from './sketchLookup';
import { ThreadFields } from './ThreadFields';

export const NO_POINT_SKETCH = 'No sketch with points - add Point entities in a sketch';

const PLACEMENTS = [
  ['face', 'Click on face'],
  ['sketch', 'Sketch points'],
] as const;
const HOLE_TYPES = [
  ['simple', 'Simple'],
  ['counterbore', 'Counterbore'],
  ['countersink', 'Countersink'],
] as const;
const TAP_TYPES = [
  ['simple', 'Simple'],
  ['tapped', 'Tapped'],
] as const;

export function HoleRows({ draft }: { draft: HoleFeature }) {
  const features = useStore((s) => s.features);
  const unit = useUnits();
  const candidates = pointSketches(features);
  const tap = draft.tap;

  function place(how: 'face' | 'sketch') {
    if (how === 'face') return up({ sketch: undefined });
    const last = candidates[candidates.length - 1];
    if (!last) return useStore.getState().toast(NO_POINT_SKETCH, 'error');
    up({ sketch: last.id, positions: [] });
  }
  function setTap(kind: 'simple' | 'tapped') {
    if (kind === 'simple') return up({ tap: undefined });
    if (tap) return;
    const standard = defaultStandard(unit);
    const t = findThread(standard, standard === 'ansi' ? '1/4' : 'M6')!;
    up({ tap: tapData(t, threadClasses(standard, false)[0], { length: 0, modeled: false }), diameter: t.tapDrill });
  }
  function setThread(t: ThreadSpec, cls: string) {
    up({ tap: tapData(t, cls, { length: tap?.length, modeled: tap?.modeled }), diameter: t.tapDrill });
  }
  const wholeHole = tap !== undefined && !tap.length;

  return (
    <>
      <Group label="Placement">
        <Seg value={draft.sketch ? 'sketch' : 'face'} options={PLACEMENTS} onChange={place} label="Placement" />
      </Group>
      {draft.sketch ? (
        <SelectField
          label="Sketch"
          value={draft.sketch}
          options={candidates.map((f) => [f.id, f.name] as const)}
          onChange={(sketch) => up({ sketch })}
        />
      ) : (
        <FixedPickRow label="Centers" count={draft.positions.length} onClear={() => up({ positions: [] })} />
      )}
      <BodyPicker value={draft.body} onChange={(body) => up({ body })} />
      <Group label="Type">
        <Seg value={draft.holeType} options={HOLE_TYPES} onChange={(holeType) => up({ holeType })} label="Type" />
      </Group>
      <Group label="Tap type">
        <Seg value={tap ? 'tapped' : 'simple'} options={TAP_TYPES} onChange={setTap} label="Tap type" />
      </Group>
      {tap && <ThreadFields value={tap} external={false} onChange={setThread} />}
      <NumField
        label={tap ? 'Tap drill Ø' : 'Diameter'}
        value={draft.diameter}
        min={0.01}
        onChange={(diameter) => up({ diameter })}
      />
      {draft.holeType === 'counterbore' && (
        <>
          <NumField
            label="C'bore Ø"
            value={draft.cbDiameter}
            min={0.01}
            onChange={(cbDiameter) => up({ cbDiameter })}
          />
          <NumField label="C'bore depth" value={draft.cbDepth} min={0} onChange={(cbDepth) => up({ cbDepth })} />
        </>
      )}
      {draft.holeType === 'countersink' && (
        <>
          <NumField
            label="C'sink Ø"
            value={draft.csDiameter}
            min={0.01}
            onChange={(csDiameter) => up({ csDiameter })}
          />
          <NumField
            label="C'sink angle"
            unit="°"
            value={draft.csAngle}
            min={1}
            onChange={(csAngle) => up({ csAngle })}
          />
        </>
      )}
      <Toggle label="Through all" value={draft.through} onChange={(through) => up({ through })} />
      {!draft.through && (
        <>
          <NumField label="Depth" value={draft.depth} min={0.01} onChange={(depth) => up({ depth })} />
          <Toggle label="118° drill point" value={draft.drillPoint} onChange={(drillPoint) => up({ drillPoint })} />
        </>
      )}
      {tap && (
        <>
          <NumField
            label="Thread depth"
            value={wholeHole ? (draft.through ? 0 : draft.depth) : (tap.length ?? 0)}
            min={0}
            onChange={(length) => up({ tap: { ...tap, length } })}
          />
          <Hint>
            {wholeHole && (draft.through ? '0 = threaded all the way through · ' : '= the hole depth · ')}
            {tap.designation}
          </Hint>
          <Toggle
            label="Modeled (real helix, slower)"
            value={tap.modeled === true}
            onChange={(modeled) => up({ tap: { ...tap, modeled } })}
          />
        </>
      )}
      {!tap && (
        <div className="chips" role="group" aria-label="Screw presets">
          {holePresets(unit).map((p) => (
            <button key={p.label} type="button" className="chip" title={p.tooltip} onClick={() => up(p.patch)}>
              {p.label}
            </button>
          ))}
        </div>
      )}
    </>
  );
}
