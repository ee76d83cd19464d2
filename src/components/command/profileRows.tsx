// The rows of the kinds made from sketch profiles and sections: extrusion, revolution, loft,
// patch and stitch.
import { useStore } from '../../model/store';
import type { ExtrudeFeature, LoftFeature, PatchFeature, RevolveFeature, StitchFeature } from '../../model/types';
import { NumField } from '../../widgets/fields/NumField';
import { Seg } from '../../widgets/fields/Seg';
import { Toggle } from '../../widgets/fields/Toggle';
import { atMost, MAX_TAPER } from './clamps';
import { CurvesRow } from './CurvesRow';
import { up } from './draft';
import { FlipButton, Group, Hint } from './Group';
import { OpSeg } from './OpSeg';
import { OutputSeg } from './OutputSeg';
import { FixedPickRow, ModePickRow } from './PickRow';
import { lineKind, sketchById } from './sketchLookup';

const DIRECTIONS = [
  ['one', 'One side'],
  ['symmetric', 'Symmetric'],
  ['two', 'Two sides'],
] as const;

/** The profiles picked for a kind built from a sketch's regions. */
export function ProfilesRow({ regions }: { regions: number[] }) {
  return <ModePickRow label="Profiles" mode="region" count={regions.length} onClear={() => up({ regions: [] })} />;
}

export function ExtrudeRows({ draft }: { draft: ExtrudeFeature }) {
  const solid = !draft.surface;
  const two = draft.direction === 'two';
  return (
    <>
      <OutputSeg draft={draft} />
      {solid ? <ProfilesRow regions={draft.regions} /> : <CurvesRow draft={draft} />}
      {solid && <OpSeg value={draft.operation} onChange={(operation) => up({ operation })} />}
      <Group label="Direction">
        <Seg
          value={draft.direction}
          options={DIRECTIONS}
          onChange={(direction) => up({ direction })}
          label="Direction"
        />
      </Group>
      <Toggle label="Through all" value={draft.through} onChange={(through) => up({ through })} />
      {!draft.through && (
        <NumField
          label={two ? 'Distance A' : 'Distance'}
          value={draft.distance}
          min={0.0001}
          onChange={(distance) => up({ distance })}
        />
      )}
      {!draft.through && two && (
        <NumField label="Distance B" value={draft.distance2} min={0} onChange={(distance2) => up({ distance2 })} />
      )}
      {!draft.through && solid && (
        <NumField
          label="Taper angle"
          unit="°"
          value={draft.taper ?? 0}
          min={-MAX_TAPER}
          onChange={(v) => up({ taper: atMost(MAX_TAPER)(v) })}
        />
      )}
      <FlipButton label="Flip direction" onClick={() => up({ reverse: !draft.reverse })} />
    </>
  );
}

export function RevolveRows({ draft }: { draft: RevolveFeature }) {
  const features = useStore((s) => s.features);
  const solid = !draft.surface;
  const kind = draft.axis ? lineKind(features, draft.sketch, draft.axis) : null;
  return (
    <>
      <OutputSeg draft={draft} />
      {solid ? <ProfilesRow regions={draft.regions} /> : <CurvesRow draft={draft} />}
      <ModePickRow
        label="Axis"
        mode="axis"
        count={draft.axis ? 1 : 0}
        text={draft.axis ? (kind ?? 'sketch line') : 'pick a line'}
      />
      {solid && <OpSeg value={draft.operation} onChange={(operation) => up({ operation })} />}
      <NumField label="Angle" unit="°" value={draft.angle} min={0.01} onChange={(v) => up({ angle: atMost(360)(v) })} />
      <FlipButton label="Flip direction" onClick={() => up({ reverse: !draft.reverse })} />
    </>
  );
}

export function LoftRows({ draft }: { draft: LoftFeature }) {
  const features = useStore((s) => s.features);
  return (
    <>
      <OutputSeg draft={draft} />
      <FixedPickRow label="Sections" count={draft.sections.length} onClear={() => up({ sections: [] })} />
      {draft.sections.length > 0 && (
        <ol className="section-list">
          {draft.sections.map((sec, i) => (
            <li key={i}>
              {sketchById(features, sec.sketch)?.name ?? sec.sketch} · profile {sec.region + 1}
            </li>
          ))}
        </ol>
      )}
      {!draft.surface && <OpSeg value={draft.operation} onChange={(operation) => up({ operation })} />}
      <Toggle label="Ruled (straight) surfaces" value={draft.ruled} onChange={(ruled) => up({ ruled })} />
    </>
  );
}

export function PatchRows({ draft }: { draft: PatchFeature }) {
  return (
    <>
      <ProfilesRow regions={draft.regions} />
      <Hint>
        Fills each closed profile with a flat surface. Stitch it to other surfaces to close them into a solid.
      </Hint>
    </>
  );
}

export function StitchRows({ draft }: { draft: StitchFeature }) {
  const text = draft.bodies.length ? draft.bodies.map((b) => `Body ${b + 1}`).join(', ') : 'click surface bodies';
  return (
    <>
      <ModePickRow
        label="Surfaces"
        mode="face"
        count={draft.bodies.length}
        text={text}
        onClear={() => up({ bodies: [] })}
      />
      <NumField
        label="Tolerance"
        value={draft.tolerance ?? 0.01}
        min={0.000001}
        onChange={(tolerance) => up({ tolerance })}
      />
      <Hint>
        Sews the surfaces along their shared edges into one body. When they close up completely the result is a solid.
      </Hint>
    </>
  );
}
