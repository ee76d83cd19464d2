// The rows of a work plane: offset from a base, turned about a line, or through three points.
// Every change of base, line, angle or offset works the stored plane out again.
import { useStore } from '../../model/store';
import { anglePlane, hingeError, offsetPlane } from '../../model/planes';
import { ORIGIN_PLANES, type Line3, type PlaneDef, type V3, type WorkPlaneFeature } from '../../model/types';
import { dot } from '../../model/vec';
import { NumField } from '../../widgets/fields/NumField';
import { AxisPicker } from './AxisPicker';
import { setPick, up } from './draft';
import { ButtonRow, FlipButton, Hint } from './Group';
import { FixedPickRow } from './PickRow';

type Method = NonNullable<WorkPlaneFeature['method']>;
type Shape = { base: PlaneDef; axis?: Line3; angle: number; offset: number };

const METHODS: readonly (readonly [Method, string])[] = [
  ['offset', 'Offset'],
  ['angle', 'Angle'],
  ['3points', '3 Points'],
];
const NAMED = ['YZ', 'XZ', 'XY'] as const;
const CHOICES = ['XY', 'XZ', 'YZ'] as const;

const HINTS: Readonly<Record<Method, string>> = {
  '3points': 'Click three corners / points on the model; the plane passes through them.',
  angle:
    'click a face or plane, then the work axis, edge or line to turn around, and type the angle (from the face, 90° = square to it).',
  offset:
    'Drag a plane or face in the view to set the offset - the distance is shown while dragging. Click a work axis, edge or line to incline the plane instead.',
};

/** The origin plane a base is, when it is one (through the origin, normal along its normal). */
export function baseName(base: PlaneDef): string | null {
  const o = base.origin;
  if (o[0] !== 0 || o[1] !== 0 || o[2] !== 0) return null;
  return NAMED.find((n) => Math.abs(dot(base.normal, ORIGIN_PLANES[n].normal)) > 0.999) ?? null;
}

/** The plane of an angled method with a usable hinge, else the base moved by the offset. */
export function workPlaneOf(method: Method, s: Shape): PlaneDef {
  if (method === 'angle' && s.axis && hingeError(s.base, s.axis) === null)
    return anglePlane(s.base, s.axis, s.angle, s.offset);
  return offsetPlane(s.base, s.offset);
}

export function WorkPlaneRows({ draft }: { draft: WorkPlaneFeature }) {
  const method = draft.method ?? 'offset';
  const shape: Shape = { base: draft.base, axis: draft.axis, angle: draft.angle ?? 45, offset: draft.offset };
  const name = method === '3points' ? null : baseName(draft.base);

  /** Stores a change of base, line, angle or offset with the plane it makes. */
  function change(patch: Partial<Shape>, extra: Partial<WorkPlaneFeature> = {}) {
    const next = { ...shape, ...patch };
    up({ ...patch, ...extra, plane: workPlaneOf(method, next) });
  }
  function chooseMethod(next: Method) {
    if (next === method) return;
    if (next === '3points') {
      up({ method: next, pts: [], offset: 0, plane: draft.base });
      setPick('point3d');
      return;
    }
    const offset = next === 'angle' ? 0 : draft.offset;
    const s = { ...shape, offset };
    up({ method: next, pts: undefined, angle: s.angle, offset, plane: workPlaneOf(next, s) });
    setPick('plane');
  }
  function turnAbout(dir: V3) {
    const axis: Line3 = { origin: [0, 0, 0], dir };
    const refused = hingeError(draft.base, axis);
    if (refused) return useStore.getState().toast(refused, 'error');
    change({ axis }, { axisFrom: undefined });
  }

  const pts = draft.pts?.length ?? 0;
  return (
    <>
      <ButtonRow items={METHODS.map(([m, label]) => ({ label, on: m === method, onClick: () => chooseMethod(m) }))} />
      {method === '3points' ? (
        <FixedPickRow
          label="Points"
          count={pts}
          text={pts >= 3 ? '3 of 3' : `${pts} of 3`}
          onClear={() => up({ pts: [] })}
        />
      ) : (
        <FixedPickRow label="Base" count={1} text={name ? `${name} plane` : 'face / plane'} />
      )}
      {method === 'angle' ? (
        <>
          <FixedPickRow
            label="Line"
            count={draft.axis ? 1 : 0}
            text={draft.axis ? 'picked' : 'click a work axis, edge or line'}
          />
          <AxisPicker label="Or turn around X / Y / Z" value={draft.axis?.dir ?? [0, 0, 0]} onChange={turnAbout} />
        </>
      ) : (
        <ButtonRow
          items={CHOICES.map((n) => ({
            label: n,
            on: name === n,
            onClick: () => change({ base: ORIGIN_PLANES[n] }),
          }))}
        />
      )}
      {method === 'angle' && (
        <NumField label="Angle" unit="°" value={shape.angle} onChange={(angle) => change({ angle })} />
      )}
      <NumField label="Offset" value={draft.offset} onChange={(offset) => change({ offset })} />
      <FlipButton
        label="Flip side"
        onClick={() => (method === 'angle' ? change({ angle: -shape.angle }) : change({ offset: -draft.offset }))}
      />
      <Hint>{HINTS[method]}</Hint>
    </>
  );
}
