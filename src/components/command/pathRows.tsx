// The rows of the kinds that follow a path or an axis: sweep, pipe, coil, rib and emboss.
import { useStore } from '../../model/store';
import type { CoilFeature, EmbossFeature, PathRef, PipeFeature, RibFeature, SweepFeature } from '../../model/types';
import { NumField } from '../../widgets/fields/NumField';
import { Seg } from '../../widgets/fields/Seg';
import { Toggle } from '../../widgets/fields/Toggle';
import { BodyPicker } from './BodyPicker';
import { CurvesRow } from './CurvesRow';
import { up } from './draft';
import { FlipButton, Group, Hint } from './Group';
import { OpSeg } from './OpSeg';
import { OutputSeg } from './OutputSeg';
import { ModePickRow } from './PickRow';
import { ProfilesRow } from './profileRows';
import { SelectField } from './SelectField';
import { sketches3d } from './sketchLookup';

const NO_PATH: PathRef = { sketch: '', geom: [] };

/** The path row and, when the part has 3D sketches, the choice of one as the whole path. */
function PathRows({ path }: { path: PathRef }) {
  const features = useStore((s) => s.features);
  const spatial = sketches3d(features);
  const whole = path.geom.length === 0 && spatial.some((f) => f.id === path.sketch);
  const count = path.geom.length || (whole ? 1 : 0);
  const text = path.geom.length ? `${path.geom.length} curve(s)` : whole ? '3D sketch' : 'pick curves';
  return (
    <>
      <ModePickRow label="Path" mode="path" count={count} text={text} onClear={() => up({ path: NO_PATH })} />
      {spatial.length > 0 && (
        <SelectField
          label="3D sketch"
          value={whole ? path.sketch : ''}
          options={[['', '-'], ...spatial.map((f) => [f.id, f.name] as const)]}
          onChange={(sketch) => up({ path: { sketch, geom: [] } })}
        />
      )}
    </>
  );
}

export function SweepRows({ draft }: { draft: SweepFeature }) {
  const solid = !draft.surface;
  return (
    <>
      <OutputSeg draft={draft} />
      {solid ? (
        <ModePickRow label="Profile" mode="region" count={draft.regions.length} onClear={() => up({ regions: [] })} />
      ) : (
        <CurvesRow draft={draft} />
      )}
      <PathRows path={draft.path} />
      {solid && <OpSeg value={draft.operation} onChange={(operation) => up({ operation })} />}
      <Hint>
        The path is a sketch drawn across the profile sketch, or a 3D sketch (click its line). Put the profile at one
        end of the path: project the 3D sketch point into the profile sketch.
      </Hint>
    </>
  );
}

export function PipeRows({ draft }: { draft: PipeFeature }) {
  return (
    <>
      <PathRows path={draft.path} />
      <NumField label="Outer diameter" value={draft.diameter} min={0.01} onChange={(diameter) => up({ diameter })} />
      <NumField label="Wall" value={draft.thickness} min={0} onChange={(thickness) => up({ thickness })} />
      <Hint>Wall 0 = a solid rod. 3D sketch corners are bent round.</Hint>
      <OpSeg value={draft.operation} onChange={(operation) => up({ operation })} />
    </>
  );
}

export function CoilRows({ draft }: { draft: CoilFeature }) {
  return (
    <>
      <ModePickRow label="Profile" mode="region" count={draft.regions.length} onClear={() => up({ regions: [] })} />
      <ModePickRow
        label="Axis"
        mode="axis"
        count={draft.axis ? 1 : 0}
        text={draft.axis ? 'sketch line' : 'pick a line'}
      />
      <OpSeg value={draft.operation} onChange={(operation) => up({ operation })} />
      <NumField label="Pitch" value={draft.pitch} min={0.01} onChange={(pitch) => up({ pitch })} />
      <NumField label="Revolutions" unit="×" value={draft.turns} min={0.01} onChange={(turns) => up({ turns })} />
      <Toggle label="Clockwise (left hand)" value={draft.clockwise} onChange={(clockwise) => up({ clockwise })} />
      <FlipButton label="Flip direction" onClick={() => up({ reverse: !draft.reverse })} />
    </>
  );
}

export function RibRows({ draft }: { draft: RibFeature }) {
  const lines = draft.path.geom.length;
  return (
    <>
      <ModePickRow
        label="Profile"
        mode="path"
        count={lines}
        text={lines ? `${lines} line(s)` : 'all open lines'}
        onClear={() => up({ path: { sketch: draft.path.sketch, geom: [] } })}
      />
      <BodyPicker value={draft.body} onChange={(body) => up({ body })} />
      <NumField label="Thickness" value={draft.thickness} min={0.01} onChange={(thickness) => up({ thickness })} />
      <Hint>Sketch an open line on a plane through the part; its ends must touch the body.</Hint>
    </>
  );
}

const EMBOSS_TYPES = [
  ['emboss', 'Emboss (raise)'],
  ['engrave', 'Engrave (cut)'],
] as const;

export function EmbossRows({ draft }: { draft: EmbossFeature }) {
  return (
    <>
      <ProfilesRow regions={draft.regions} />
      <Group label="Type">
        <Seg
          value={draft.engrave ? 'engrave' : 'emboss'}
          options={EMBOSS_TYPES}
          onChange={(t) => up({ engrave: t === 'engrave' })}
          label="Type"
        />
      </Group>
      <NumField label="Depth" value={draft.depth} min={0.001} onChange={(depth) => up({ depth })} />
      <FlipButton label="Flip direction" onClick={() => up({ reverse: !draft.reverse })} />
      <Hint>Use the sketch Text tool for lettering.</Hint>
    </>
  );
}
