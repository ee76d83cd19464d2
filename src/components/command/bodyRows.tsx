// The rows of the kinds that change bodies already built: fillet, chamfer, shell, face draft,
// split, combine, move bodies, thicken/offset and delete face.
import type {
  ChamferFeature,
  CombineFeature,
  DeleteFaceFeature,
  DraftFeature,
  FilletFeature,
  MoveBodyFeature,
  ShellFeature,
  SplitFeature,
  ThickenFeature,
} from '../../model/types';
import { NumField } from '../../widgets/fields/NumField';
import { Seg } from '../../widgets/fields/Seg';
import { Toggle } from '../../widgets/fields/Toggle';
import { AxisPicker } from './AxisPicker';
import { BodyPicker } from './BodyPicker';
import { up, useBodyCount } from './draft';
import { FlipButton, Group, Hint } from './Group';
import { FixedPickRow, ModePickRow } from './PickRow';
import { SelectField } from './SelectField';
import { Vec3Field } from './Vec3Field';

export function FilletRows({ draft }: { draft: FilletFeature }) {
  return (
    <>
      <FixedPickRow label="Edges" count={draft.edges.length} onClear={() => up({ edges: [] })} />
      <NumField label="Radius" value={draft.radius} min={0.0001} onChange={(radius) => up({ radius })} />
    </>
  );
}

export function ChamferRows({ draft }: { draft: ChamferFeature }) {
  return (
    <>
      <FixedPickRow label="Edges" count={draft.edges.length} onClear={() => up({ edges: [] })} />
      <NumField label="Distance" value={draft.distance} min={0.0001} onChange={(distance) => up({ distance })} />
    </>
  );
}

export function ShellRows({ draft }: { draft: ShellFeature }) {
  return (
    <>
      <FixedPickRow label="Remove faces" count={draft.faces.length} onClear={() => up({ faces: [] })} />
      <NumField label="Thickness" value={draft.thickness} min={0.0001} onChange={(thickness) => up({ thickness })} />
    </>
  );
}

export function DraftRows({ draft }: { draft: DraftFeature }) {
  return (
    <>
      <ModePickRow label="Faces" mode="face" count={draft.faces.length} onClear={() => up({ faces: [] })} />
      <ModePickRow label="Fixed plane" mode="fixedPlane" count={1} text="pull = plane normal" />
      <NumField label="Draft angle" unit="°" value={draft.angle} onChange={(angle) => up({ angle })} />
      <FlipButton
        label="Flip pull direction"
        onClick={() => up({ pull: [-draft.pull[0] || 0, -draft.pull[1] || 0, -draft.pull[2] || 0] })}
      />
    </>
  );
}

const KEEP = [
  ['both', 'Both sides'],
  ['positive', 'Front side'],
  ['negative', 'Back side'],
] as const;

export function SplitRows({ draft }: { draft: SplitFeature }) {
  return (
    <>
      <BodyPicker value={draft.body} onChange={(body) => up({ body })} />
      <ModePickRow label="Split tool" mode="plane" count={1} text="plane / face" />
      <Group label="Keep">
        <Seg value={draft.keep} options={KEEP} onChange={(keep) => up({ keep })} label="Keep" />
      </Group>
    </>
  );
}

const COMBINE_OPS = [
  ['join', 'Join'],
  ['cut', 'Cut'],
  ['intersect', 'Intersect'],
] as const;

export function CombineRows({ draft }: { draft: CombineFeature }) {
  const count = useBodyCount();
  const bodies = Array.from({ length: count }, (_, i) => i);
  const toggle = (i: number, on: boolean) =>
    up({ tools: on ? [...draft.tools, i] : draft.tools.filter((t) => t !== i) });
  return (
    <>
      <SelectField
        label="Base"
        value={String(draft.base)}
        options={bodies.map((i) => [String(i), `Body ${i + 1}`] as const)}
        onChange={(v) => {
          // the base is no tool of its own
          const base = Number(v);
          up({ base, tools: draft.tools.filter((t) => t !== base) });
        }}
      />
      <div className="check-list">
        {bodies
          .filter((i) => i !== draft.base)
          .map((i) => (
            <label key={i} className="check-row">
              <input type="checkbox" checked={draft.tools.includes(i)} onChange={(e) => toggle(i, e.target.checked)} />
              Body {i + 1}
            </label>
          ))}
      </div>
      {count < 2 && <Hint>Needs two or more bodies (use New body in Extrude).</Hint>}
      <Group label="Operation">
        <Seg
          value={draft.operation === 'new' ? 'join' : draft.operation}
          options={COMBINE_OPS}
          onChange={(operation) => up({ operation })}
          label="Operation"
        />
      </Group>
      <Toggle label="Keep tool bodies" value={draft.keepTools} onChange={(keepTools) => up({ keepTools })} />
    </>
  );
}

export function MoveBodyRows({ draft }: { draft: MoveBodyFeature }) {
  return (
    <>
      <BodyPicker value={draft.body} onChange={(body) => up({ body })} />
      <Vec3Field label="Move" value={draft.translate} onChange={(translate) => up({ translate })} />
      <AxisPicker label="Rotate about" value={draft.rotateAxis} onChange={(rotateAxis) => up({ rotateAxis })} />
      <NumField label="Angle" unit="°" value={draft.angle} onChange={(angle) => up({ angle })} />
      <Toggle label="Copy (keep original)" value={draft.copy} onChange={(copy) => up({ copy })} />
    </>
  );
}

const THICKEN_MODES = [
  ['face', 'Thicken faces'],
  ['body', 'Offset body'],
] as const;

export function ThickenRows({ draft }: { draft: ThickenFeature }) {
  return (
    <>
      <Group label="Mode">
        <Seg value={draft.mode} options={THICKEN_MODES} onChange={(mode) => up({ mode })} label="Mode" />
      </Group>
      {draft.mode === 'face' ? (
        <ModePickRow label="Faces" mode="face" count={draft.faces.length} onClear={() => up({ faces: [] })} />
      ) : (
        <BodyPicker value={draft.body} onChange={(body) => up({ body })} />
      )}
      <NumField label="Distance" value={draft.distance} onChange={(distance) => up({ distance })} />
    </>
  );
}

export function DeleteFaceRows({ draft }: { draft: DeleteFaceFeature }) {
  return (
    <>
      <ModePickRow label="Faces" mode="face" count={draft.faces.length} onClear={() => up({ faces: [] })} />
      <Hint>
        Removes faces and heals the gap - great for removing fillets, chamfers, holes or bosses from imported STEP
        files.
      </Hint>
    </>
  );
}
